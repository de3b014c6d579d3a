#include "PlumoraApp/Rendering/Preview/CompanionNormalizedPreviewCache.h"

#include "PlumoraApp/Rendering/Preview/CompanionPreviewAssetLoader.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewImageNormalizer.h"
#include "PlumoraAppSupport/Worker.h"

namespace plumora {

namespace {

// Names the normalised pictures kept in the decoded-image cache; a change to the normaliser
// changes it.
constexpr QStringView kNormalizedVariant = u"normalized-preview-1";

QImage loadNormalized(const CompanionPack& pack, const std::optional<DecodedImageCache>& images)
{
    // The picture made once is read back at the next launch, neither decoded nor normalised.
    if (const std::optional<QUrl> url = pack.previewImageURL(); images && url && url->isLocalFile()) {
        const QImage kept =
            images->loadMade(url->toLocalFile(), kNormalizedVariant, [](const QImage& decoded) {
                return CompanionPreviewImageNormalizer::normalize(decoded);
            });
        if (!kept.isNull())
            return kept;
    }
    // Without the cache, and for a picture that cannot be read (the loader says why).
    const QImage loaded = CompanionPreviewAssetLoader::loadImage(&pack, images ? &*images : nullptr);
    return CompanionPreviewImageNormalizer::normalize(loaded);
}

} // namespace

CompanionNormalizedPreviewCache::CompanionNormalizedPreviewCache(Clock& clock,
                                                                 std::optional<DecodedImageCache> images,
                                                                 QObject* parent)
    : QObject(parent), m_images(std::move(images)),
      m_preparing(clock, this, QStringLiteral("normalized-previews"))
{
}

CompanionNormalizedPreviewCache::~CompanionNormalizedPreviewCache() = default;

QImage CompanionNormalizedPreviewCache::image(const CompanionPack& pack)
{
    if (const std::optional<QImage> known = knownImage(pack.id()))
        return *known;
    const QImage picture = loadNormalized(pack, m_images);
    store(pack.id(), picture);
    return picture;
}

std::optional<QImage> CompanionNormalizedPreviewCache::knownImage(const QString& packID) const
{
    if (const auto found = m_pictures.constFind(packID); found != m_pictures.constEnd())
        return *found;
    if (m_missing.contains(packID))
        return QImage();
    return std::nullopt;
}

void CompanionNormalizedPreviewCache::prepare(std::vector<CompanionPack> packs)
{
    std::erase_if(packs, [this](const CompanionPack& pack) { return knownImage(pack.id()).has_value(); });
    if (packs.empty())
        return;
    m_preparing.start([this, packs = std::move(packs)](TaskContext context) mutable {
        return prepareOnWorker(context, std::move(packs));
    });
}

QCoro::Task<> CompanionNormalizedPreviewCache::prepareOnWorker(TaskContext context,
                                                               std::vector<CompanionPack> packs)
{
    for (const CompanionPack& pack : packs) {
        if (knownImage(pack.id()))
            continue;
        // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
        auto read = [copy = pack, images = m_images] { return loadNormalized(copy, images); };
        const QImage picture = co_await runOnWorker(std::move(read));
        if (context.isCancelled())
            co_return;
        // A synchronous lookup may have made the entry meanwhile; it stays as it was.
        if (knownImage(pack.id()))
            continue;
        store(pack.id(), picture);
        Q_EMIT imageReady(pack.id());
    }
}

void CompanionNormalizedPreviewCache::store(const QString& packID, const QImage& picture)
{
    if (picture.isNull())
        m_missing.insert(packID);
    else
        m_pictures.insert(packID, picture);
}

QImage CompanionNormalizedPreviewCache::normalizedLivePreview(const QImage& picture)
{
    if (picture.isNull())
        return picture;
    if (picture.cacheKey() != m_livePictureKey || m_normalizedLivePicture.isNull()) {
        m_livePictureKey = picture.cacheKey();
        m_normalizedLivePicture = CompanionPreviewImageNormalizer::normalize(picture);
    }
    return m_normalizedLivePicture;
}

} // namespace plumora
