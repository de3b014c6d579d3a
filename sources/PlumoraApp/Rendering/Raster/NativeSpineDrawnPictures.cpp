#include "PlumoraApp/Rendering/Raster/NativeSpineDrawnPictures.h"

#include "PlumoraPlatformKit/ProcessMemory.h"

namespace plumora {

namespace {

std::shared_ptr<NativeSpineMemoBudget> sharedPictureBudget()
{
    static const auto budget =
        std::make_shared<NativeSpineMemoBudget>(NativeSpineDrawnPictures::kDefaultByteBudget);
    return budget;
}

} // namespace

NativeSpineDrawnPictures::NativeSpineDrawnPictures() : m_memo(sharedPictureBudget()) {}

NativeSpineDrawnPictures::NativeSpineDrawnPictures(std::size_t byteBudget) : m_memo(byteBudget) {}

const QImage* NativeSpineDrawnPictures::find(const std::shared_ptr<const NativeSpineRenderFrame>& frame,
                                             const Drawing& drawing)
{
    m_letGoSinceReturn += m_memo.letStaleEntriesGo();
    if (m_letGoSinceReturn >= kReturnToSystemAfterBytes) {
        m_letGoSinceReturn = 0;
        returnFreedMemoryToSystem();
    }
    DrawnWith drawnWith{drawing.drawableSize, {}, drawing.premultipliedVertexColors};
    std::uint64_t hash = nativeSpineMixHash(static_cast<std::uint64_t>(drawing.drawableSize.width()),
                                            static_cast<std::uint64_t>(drawing.drawableSize.height()));
    hash = nativeSpineMixHash(hash, drawing.premultipliedVertexColors ? 1 : 0);
    if (drawing.pages) {
        drawnWith.pageKeys.reserve(static_cast<std::size_t>(drawing.pages->size()));
        for (const QImage& page : *drawing.pages) {
            drawnWith.pageKeys.push_back(page.cacheKey());
            hash = nativeSpineMixHash(hash, static_cast<std::uint64_t>(page.cacheKey()));
        }
    }
    return m_memo.find(frame, std::move(drawnWith), hash);
}

void NativeSpineDrawnPictures::offer(const QImage& kept, const QRect& drawnPart)
{
    const bool inside = !drawnPart.isEmpty() && kept.rect().contains(drawnPart);
    const std::size_t bytes =
        inside ? static_cast<std::size_t>(drawnPart.width()) * drawnPart.height() * 4 : 0;
    m_memo.offer(bytes, [&]() -> std::optional<QImage> {
        if (!inside)
            return std::nullopt;
        QImage picture = kept.copy(drawnPart);
        if (picture.isNull())
            return std::nullopt;
        return picture;
    });
}

} // namespace plumora
