#pragma once

#include "PlumoraApp/Rendering/RenderFrame.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace plumora {

// Pictures of a figure's drawn part, kept by the exact contents of the frames that drew them. A
// looping idle shows the same poses loop after loop: a frame whose every vertex, page and blend
// mode is bit for bit one drawn before gets that picture copied instead of drawn again. Only a
// frame seen a second time is kept, so motion that never repeats costs a hash a frame and no
// memory; the pictures together stay within a byte budget.
class NativeSpineDrawnPictures
{
public:
    // What one frame is drawn from besides its own passes.
    struct Drawing
    {
        QSize drawableSize;
        const QList<QImage>* pages = nullptr;
        bool premultipliedVertexColors = false;
    };

    // About 80 pictures of a figure 120 × 200 pixels: a 4.8 s idle stepping 12 times a second.
    static constexpr std::size_t kDefaultByteBudget = std::size_t{8} << 20;
    // A picture unused for this many looks may make room for a new one. A loop longer than the
    // budget holds keeps the pictures it has rather than replacing each one just before it
    // would be shown again.
    static constexpr std::uint64_t kStaleAfterLooks = 256;

    explicit NativeSpineDrawnPictures(std::size_t byteBudget = kDefaultByteBudget);

    // Looks up the picture of `frame` drawn as `drawing` says: the drawn part's pixels (its own
    // size, image space), or null. Counts as a look for the budget's ageing.
    const QImage* find(const std::shared_ptr<const NativeSpineRenderFrame>& frame, const Drawing& drawing);
    // Offers the picture just drawn for the frame last looked up, `drawnPart` of `kept`. It is
    // kept only when the same frame was looked up before and there is room.
    void offer(const QImage& kept, const QRect& drawnPart);
    void clear();

    std::size_t pictureCount() const { return m_entries.size(); }
    std::size_t byteCount() const { return m_bytes; }

private:
    struct Entry
    {
        std::shared_ptr<const NativeSpineRenderFrame> frame;
        QSize drawableSize;
        std::vector<qint64> pageKeys;
        bool premultipliedVertexColors = false;
        QImage picture;
        std::uint64_t lastLook = 0;
    };

    bool makeRoom(std::size_t bytes);
    void remember(std::uint64_t hash);

    std::size_t m_budget;
    std::size_t m_bytes = 0;
    std::uint64_t m_looks = 0;
    std::unordered_map<std::uint64_t, Entry> m_entries;
    // Hashes of frames looked up and not kept, oldest first, so a second sighting can be told.
    std::unordered_set<std::uint64_t> m_seen;
    std::deque<std::uint64_t> m_seenOrder;
    // The last lookup, for the offer that follows it.
    std::uint64_t m_lastHash = 0;
    Entry m_last;
    bool m_lastOfferable = false;
};

} // namespace plumora
