#include "PlumoraApp/Rendering/Preview/CompanionPreviewAssetLoader.h"

#include "PlumoraApp/Rendering/Scene/DecodedImageCache.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QMutex>

#include <deque>

namespace plumora::CompanionPreviewAssetLoader {

namespace {

Q_LOGGING_CATEGORY(lcPreviewAsset, "plumora.rendering.preview")

struct DecodedFile
{
    QString path;
    qint64 size = 0;
    QDateTime modified;
    QImage image;
};

// A few packs' pictures at most; the oldest goes first.
constexpr std::size_t kKeptFiles = 8;

class DecodedFiles
{
public:
    std::optional<QImage> find(const QFileInfo& file)
    {
        const QMutexLocker lock(&m_mutex);
        for (const DecodedFile& kept : m_files) {
            if (kept.path == file.absoluteFilePath() && kept.size == file.size() &&
                kept.modified == file.lastModified())
                return kept.image;
        }
        return std::nullopt;
    }

    void keep(const QFileInfo& file, const QImage& image)
    {
        const QMutexLocker lock(&m_mutex);
        std::erase_if(m_files, [&](const DecodedFile& kept) { return kept.path == file.absoluteFilePath(); });
        m_files.push_back({file.absoluteFilePath(), file.size(), file.lastModified(), image});
        if (m_files.size() > kKeptFiles)
            m_files.pop_front();
    }

private:
    QMutex m_mutex;
    std::deque<DecodedFile> m_files;
};

DecodedFiles& decodedFiles()
{
    static DecodedFiles files;
    return files;
}

} // namespace

QImage loadImage(const CompanionPack* pack, const DecodedImageCache* images)
{
    if (!pack)
        return {};
    return loadImage(pack->previewImageURL(), images);
}

QImage loadImage(const std::optional<QUrl>& url, const DecodedImageCache* images)
{
    if (!url)
        return {};
    if (!url->isLocalFile()) {
        qCWarning(lcPreviewAsset) << "Preview image is not a local file:" << url->toString();
        return {};
    }
    const QFileInfo file(url->toLocalFile());
    if (std::optional<QImage> kept = decodedFiles().find(file))
        return *kept;
    QImage image;
    if (images) {
        image = images->load(file.filePath());
        if (image.isNull()) {
            qCWarning(lcPreviewAsset) << "Preview image" << file.filePath() << "could not be read";
            return {};
        }
    } else {
        QImageReader reader(file.filePath());
        reader.setAutoTransform(false);
        image = reader.read();
        if (image.isNull()) {
            qCWarning(lcPreviewAsset)
                << "Preview image" << file.filePath() << "could not be read:" << reader.errorString();
            return {};
        }
    }
    // One pixel is one point, whatever density the file records.
    image.setDevicePixelRatio(1);
    decodedFiles().keep(file, image);
    return image;
}

std::optional<QByteArray> pngData(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        qCWarning(lcPreviewAsset) << "PNG encoding failed:" << writer.errorString();
        return std::nullopt;
    }
    return bytes;
}

} // namespace plumora::CompanionPreviewAssetLoader
