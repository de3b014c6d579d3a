#pragma once

#include "PlumoraApp/Rendering/Scene/DecodedImageCache.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>

#include <optional>
#include <vector>

namespace plumora {

class Clock;

// The normalised still picture of each pack, made once per pack ID for the life of the program:
// a pack whose files change while it runs keeps its first picture, and a pack that ships none
// is remembered as a miss and never read again. The pack ID alone is the key. Main thread; the
// reading and normalising may run on a worker (`prepare`) with the same result.
class CompanionNormalizedPreviewCache : public QObject
{
    Q_OBJECT

public:
    // `clock` runs the preparing task and outlives the cache. The pictures are read through
    // `images` when one is given, so a launch after the first decodes none.
    explicit CompanionNormalizedPreviewCache(Clock& clock,
                                             std::optional<DecodedImageCache> images = std::nullopt,
                                             QObject* parent = nullptr);
    ~CompanionNormalizedPreviewCache() override;

    // The pack's picture, read and normalised here on the first call; null when the pack ships
    // no readable picture. A blank picture is kept as it was read.
    QImage image(const CompanionPack& pack);
    // What is known without reading: the picture, a null picture for a remembered miss, none
    // while the pack has not been looked up.
    std::optional<QImage> knownImage(const QString& packID) const;
    // Reads and normalises, on a worker thread and in list order, the packs not known yet;
    // `imageReady` follows each. A newer call takes over from one still running.
    void prepare(std::vector<CompanionPack> packs);

    // A live picture (the active companion's rendered preview) normalised; the same picture
    // again is answered from memory, so a view rebuilt around it pays nothing.
    QImage normalizedLivePreview(const QImage& picture);

Q_SIGNALS:
    // The pack's entry was made by `prepare` (its picture or its miss).
    void imageReady(const QString& packID);

private:
    QCoro::Task<> prepareOnWorker(TaskContext context, std::vector<CompanionPack> packs);
    void store(const QString& packID, const QImage& picture);

    std::optional<DecodedImageCache> m_images;
    QHash<QString, QImage> m_pictures;
    QSet<QString> m_missing;
    qint64 m_livePictureKey = 0;
    QImage m_normalizedLivePicture;
    // Last: cancelled before the maps it fills go.
    SerialTask m_preparing;
};

} // namespace plumora
