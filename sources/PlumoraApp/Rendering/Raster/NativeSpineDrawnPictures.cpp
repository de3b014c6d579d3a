#include "PlumoraApp/Rendering/Raster/NativeSpineDrawnPictures.h"

#include <QHashFunctions>

#include <cstring>
#include <utility>

namespace plumora {

namespace {

// How many unkept frames are remembered for a second sighting: a few loops of a long idle.
constexpr std::size_t kSeenFrames = 512;

std::vector<qint64> pageKeysOf(const QList<QImage>* pages)
{
    std::vector<qint64> keys;
    if (!pages)
        return keys;
    keys.reserve(static_cast<std::size_t>(pages->size()));
    for (const QImage& page : *pages)
        keys.push_back(page.cacheKey());
    return keys;
}

std::uint64_t mix(std::uint64_t hash, std::uint64_t value)
{
    // One step of a 64-bit combine (boost's constant), enough to spread the fields' hashes.
    return hash ^ (value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2));
}

std::uint64_t hashOf(const NativeSpineRenderFrame& frame, QSize drawableSize,
                     const std::vector<qint64>& pageKeys, bool premultiplied)
{
    std::uint64_t hash = mix(0, static_cast<std::uint64_t>(drawableSize.width()));
    hash = mix(hash, static_cast<std::uint64_t>(drawableSize.height()));
    hash = mix(hash, premultiplied ? 1 : 0);
    for (qint64 key : pageKeys)
        hash = mix(hash, static_cast<std::uint64_t>(key));
    for (const NativeSpineRenderPass& pass : frame.passes) {
        hash = mix(hash, static_cast<std::uint64_t>(pass.atlasPageIndex));
        hash = mix(hash, static_cast<std::uint64_t>(pass.blendMode));
        hash = mix(hash, static_cast<std::uint64_t>(pass.image.cacheKey()));
        hash = mix(hash, pass.vertices.size());
        hash = mix(hash,
                   qHashBits(pass.vertices.data(), pass.vertices.size() * sizeof(NativeSpineRenderVertex)));
    }
    return hash;
}

// Bit for bit, so a value the rasteriser would tell apart (a zero's sign, a NaN's payload) is
// never taken for another.
bool sameContents(const NativeSpineRenderFrame& a, const NativeSpineRenderFrame& b)
{
    if (a.passes.size() != b.passes.size())
        return false;
    for (std::size_t p = 0; p < a.passes.size(); ++p) {
        const NativeSpineRenderPass& x = a.passes[p];
        const NativeSpineRenderPass& y = b.passes[p];
        if (x.atlasPageIndex != y.atlasPageIndex || x.blendMode != y.blendMode ||
            x.image.cacheKey() != y.image.cacheKey() || x.vertices.size() != y.vertices.size())
            return false;
        if (std::memcmp(x.vertices.data(), y.vertices.data(),
                        x.vertices.size() * sizeof(NativeSpineRenderVertex)) != 0)
            return false;
    }
    return true;
}

// A kept picture's pixels and the vertices it is told by.
std::size_t bytesOf(const QImage& picture, const NativeSpineRenderFrame& frame)
{
    return static_cast<std::size_t>(picture.sizeInBytes()) +
           frame.totalVertexCount() * sizeof(NativeSpineRenderVertex);
}

} // namespace

NativeSpineDrawnPictures::NativeSpineDrawnPictures(std::size_t byteBudget) : m_budget(byteBudget) {}

const QImage* NativeSpineDrawnPictures::find(const std::shared_ptr<const NativeSpineRenderFrame>& frame,
                                             const Drawing& drawing)
{
    ++m_looks;
    m_lastOfferable = false;
    m_last = {};
    if (!frame)
        return nullptr;
    std::vector<qint64> pageKeys = pageKeysOf(drawing.pages);
    const std::uint64_t hash =
        hashOf(*frame, drawing.drawableSize, pageKeys, drawing.premultipliedVertexColors);
    if (const auto found = m_entries.find(hash); found != m_entries.end()) {
        Entry& entry = found->second;
        if (entry.drawableSize == drawing.drawableSize && entry.pageKeys == pageKeys &&
            entry.premultipliedVertexColors == drawing.premultipliedVertexColors &&
            (entry.frame == frame || sameContents(*entry.frame, *frame))) {
            entry.lastLook = m_looks;
            return &entry.picture;
        }
        // Another frame with the same hash: drawn, and not offered over the kept one.
        return nullptr;
    }
    m_lastHash = hash;
    m_last = {frame,  drawing.drawableSize, std::move(pageKeys), drawing.premultipliedVertexColors, {},
              m_looks};
    m_lastOfferable = true;
    return nullptr;
}

void NativeSpineDrawnPictures::offer(const QImage& kept, const QRect& drawnPart)
{
    if (!std::exchange(m_lastOfferable, false))
        return;
    const std::uint64_t hash = m_lastHash;
    if (!m_seen.contains(hash)) {
        remember(hash);
        return;
    }
    if (drawnPart.isEmpty() || !kept.rect().contains(drawnPart))
        return;
    const std::size_t bytes = static_cast<std::size_t>(drawnPart.width()) * drawnPart.height() * 4 +
                              m_last.frame->totalVertexCount() * sizeof(NativeSpineRenderVertex);
    if (!makeRoom(bytes))
        return;
    Entry entry = std::move(m_last);
    entry.picture = kept.copy(drawnPart);
    if (entry.picture.isNull())
        return;
    m_bytes += bytesOf(entry.picture, *entry.frame);
    m_entries.emplace(hash, std::move(entry));
    m_seen.erase(hash);
}

bool NativeSpineDrawnPictures::makeRoom(std::size_t bytes)
{
    if (bytes > m_budget)
        return false;
    while (m_bytes + bytes > m_budget) {
        auto oldest = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (oldest == m_entries.end() || it->second.lastLook < oldest->second.lastLook)
                oldest = it;
        }
        if (oldest == m_entries.end() || m_looks - oldest->second.lastLook < kStaleAfterLooks)
            return false;
        m_bytes -= bytesOf(oldest->second.picture, *oldest->second.frame);
        m_entries.erase(oldest);
    }
    return true;
}

void NativeSpineDrawnPictures::remember(std::uint64_t hash)
{
    if (!m_seen.insert(hash).second)
        return;
    m_seenOrder.push_back(hash);
    while (m_seenOrder.size() > kSeenFrames) {
        m_seen.erase(m_seenOrder.front());
        m_seenOrder.pop_front();
    }
}

void NativeSpineDrawnPictures::clear()
{
    m_entries.clear();
    m_bytes = 0;
    m_seen.clear();
    m_seenOrder.clear();
    m_last = {};
    m_lastOfferable = false;
}

} // namespace plumora
