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

// A pose's picture costs a drawing: the first one is kept on trial, so that a loop's second time
// round copies what its first drew.
NativeSpineDrawnPictures::NativeSpineDrawnPictures()
    : m_memo(sharedPictureBudget(), Memo::Trials::onFirstSighting)
{
}

NativeSpineDrawnPictures::NativeSpineDrawnPictures(std::size_t byteBudget)
    : m_memo(byteBudget, Memo::Trials::onFirstSighting)
{
}

bool NativeSpineDrawnPictures::Kept::changes(const NativeSpineRenderFrame* frame) const
{
    return over && frame && (over.get() == frame || nativeSpineSameFrameContents(*over, *frame));
}

std::size_t NativeSpineDrawnPictures::Kept::byteCount() const
{
    return byteCountOf(picture, changedTiles, changedBoxes);
}

std::size_t NativeSpineDrawnPictures::Kept::byteCountOf(const NativeSpineCompactPicture& picture,
                                                        const std::vector<int>& changedTiles,
                                                        const std::vector<QRect>& changedBoxes)
{
    return picture.byteCount() + changedTiles.capacity() * sizeof(int) +
           changedBoxes.capacity() * sizeof(QRect);
}

const NativeSpineDrawnPictures::Kept*
NativeSpineDrawnPictures::find(const std::shared_ptr<const NativeSpineRenderFrame>& frame,
                               const Drawing& drawing, bool mayComeBack)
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
    return m_memo.find(frame, std::move(drawnWith), hash, mayComeBack);
}

std::uint64_t NativeSpineDrawnPictures::offer(const QImage& image, const QRect& drawnPart, Change change)
{
    // Only a picture that is kept is worth compacting; a first sighting is only remembered. Of
    // the picture and the change, only the one kept is made.
    std::optional<Kept> kept;
    if (m_memo.keepsOffer()) {
        const NativeSpineCompactPicture::Plan own = NativeSpineCompactPicture::planOf(image, drawnPart);
        NativeSpineCompactPicture::Plan changed;
        if (change.over)
            changed = NativeSpineCompactPicture::planChangeOf(image, change.area, change.before);
        if (!changed.isNull() &&
            (own.isNull() || changed.byteCount() + change.changedTiles.size() * sizeof(int) +
                                     change.changedBoxes.size() * sizeof(QRect) <
                                 own.byteCount()))
            kept = Kept{changed.make(), std::move(change.over), change.area, std::move(change.changedTiles),
                        std::move(change.changedBoxes)};
        else if (!own.isNull())
            kept = Kept{own.make(), nullptr, {}, {}, {}};
    }
    const std::size_t bytes = kept ? kept->byteCount() : 0;
    std::uint64_t serial = 0;
    m_memo.offer(bytes, [&] {
        if (kept)
            kept->serial = serial = ++m_lastSerial;
        return std::move(kept);
    });
    return serial;
}

void NativeSpineDrawnPictures::replaceKeptChange(const QImage& image, const QRect& drawnPart)
{
    Kept kept{NativeSpineCompactPicture::of(image, drawnPart), nullptr, {}, {}, {}};
    if (kept.picture.isNull())
        return;
    const std::size_t bytes = kept.byteCount();
    // The same picture kept another way: it keeps its name.
    m_memo.changeFound(bytes, [&](Kept& found) {
        kept.serial = found.serial;
        found = std::move(kept);
    });
}

void NativeSpineDrawnPictures::noteFollowing(std::uint64_t follows, std::vector<int> changedTiles,
                                             std::vector<QRect> changedBoxes)
{
    const Kept* found = m_memo.found();
    if (!found || found->over)
        return;
    const std::size_t bytes = Kept::byteCountOf(found->picture, changedTiles, changedBoxes);
    m_memo.changeFound(bytes, [&](Kept& kept) {
        kept.follows = follows;
        kept.changedTiles = std::move(changedTiles);
        kept.changedBoxes = std::move(changedBoxes);
    });
}

} // namespace plumora
