#include "PlumoraApp/Rendering/Raster/NativeSpineCompactPicture.h"

#include <algorithm>
#include <cstring>

namespace plumora {

namespace {

// A lone pixel the reference holds costs as much inside a literal stretch as a stretch of its
// own, and splitting the literal costs another header.
constexpr int kShortestUnchanged = 2;

const quint32* pixelsOf(const QImage& image, int x, int y)
{
    return reinterpret_cast<const quint32*>(image.constScanLine(y)) + x;
}

} // namespace

template <typename Reference>
NativeSpineCompactPicture NativeSpineCompactPicture::encode(const QImage& image, const QRect& part,
                                                            Reference&& reference)
{
    NativeSpineCompactPicture picture;
    picture.m_size = part.size();
    picture.m_rowStarts.reserve(static_cast<std::size_t>(part.height()) + 1);
    std::vector<quint32>& words = picture.m_words;
    const int width = part.width();
    for (int y = 0; y < part.height(); ++y) {
        picture.m_rowStarts.push_back(static_cast<std::uint32_t>(words.size()));
        const quint32* row = pixelsOf(image, part.left(), part.top() + y);
        int literalFrom = -1;
        const auto endLiteral = [&](int end) {
            if (literalFrom < 0)
                return;
            words.push_back((static_cast<quint32>(end - literalFrom) << 1) | literal);
            words.insert(words.end(), row + literalFrom, row + end);
            literalFrom = -1;
        };
        for (int x = 0; x < width;) {
            int end = x;
            while (end < width && row[end] == reference(end, y))
                ++end;
            if (end - x >= kShortestUnchanged || (end > x && end == width)) {
                endLiteral(x);
                words.push_back((static_cast<quint32>(end - x) << 1) | unchanged);
                x = end;
            } else {
                if (literalFrom < 0)
                    literalFrom = x;
                x = std::max(end, x + 1);
            }
        }
        endLiteral(width);
    }
    picture.m_rowStarts.push_back(static_cast<std::uint32_t>(words.size()));
    words.shrink_to_fit();
    return picture;
}

NativeSpineCompactPicture NativeSpineCompactPicture::of(const QImage& image, const QRect& part)
{
    if (part.isEmpty() || image.depth() != 32 || !image.rect().contains(part))
        return {};
    return encode(image, part, [](int, int) { return 0u; });
}

NativeSpineCompactPicture NativeSpineCompactPicture::changeOf(const QImage& image, const QRect& part,
                                                              const QImage& before)
{
    if (part.isEmpty() || image.depth() != 32 || !image.rect().contains(part) ||
        before.size() != part.size() || before.depth() != 32)
        return {};
    return encode(image, part, [&before](int x, int y) { return pixelsOf(before, x, y)[0]; });
}

std::size_t NativeSpineCompactPicture::byteCount() const
{
    return sizeof(*this) + m_words.capacity() * sizeof(quint32) +
           m_rowStarts.capacity() * sizeof(std::uint32_t);
}

template <typename Visit>
void NativeSpineCompactPicture::forEachStretch(int y, int x, int count, Visit&& visit) const
{
    const quint32* word = m_words.data() + m_rowStarts[static_cast<std::size_t>(y)];
    const quint32* const end = m_words.data() + m_rowStarts[static_cast<std::size_t>(y) + 1];
    const int stop = x + count;
    for (int first = 0; word < end && first < stop;) {
        const quint32 header = *word++;
        const auto kind = static_cast<Kind>(header & 1);
        const int length = static_cast<int>(header >> 1);
        if (first + length > x && !visit(kind, first, length, word))
            return;
        if (kind == literal)
            word += length;
        first += length;
    }
}

void NativeSpineCompactPicture::readRow(int y, int x, int count, quint32* out) const
{
    forEachStretch(y, x, count, [&](Kind kind, int first, int length, const quint32* words) {
        const int from = std::max(first, x);
        const int to = std::min(first + length, x + count);
        quint32* into = out + (from - x);
        if (kind == literal)
            std::memcpy(into, words + (from - first), static_cast<std::size_t>(to - from) * sizeof(quint32));
        else
            std::fill(into, into + (to - from), 0u);
        return true;
    });
}

bool NativeSpineCompactPicture::rowEquals(int y, int x, int count, const quint32* pixels) const
{
    bool equal = true;
    forEachStretch(y, x, count, [&](Kind kind, int first, int length, const quint32* words) {
        const int from = std::max(first, x);
        const int to = std::min(first + length, x + count);
        const quint32* shown = pixels + (from - x);
        if (kind == literal)
            equal = std::memcmp(shown, words + (from - first),
                                static_cast<std::size_t>(to - from) * sizeof(quint32)) == 0;
        else
            equal = std::all_of(shown, shown + (to - from), [](quint32 pixel) { return pixel == 0; });
        return equal;
    });
    return equal;
}

void NativeSpineCompactPicture::changeRow(int y, quint32* row) const
{
    forEachStretch(y, 0, m_size.width(), [&](Kind kind, int first, int length, const quint32* words) {
        if (kind == literal)
            std::memcpy(row + first, words, static_cast<std::size_t>(length) * sizeof(quint32));
        return true;
    });
}

QImage NativeSpineCompactPicture::toImage(QImage::Format format) const
{
    if (isNull())
        return {};
    QImage image(m_size, format);
    if (image.isNull() || image.depth() != 32)
        return {};
    for (int y = 0; y < m_size.height(); ++y)
        readRow(y, 0, m_size.width(), reinterpret_cast<quint32*>(image.scanLine(y)));
    return image;
}

} // namespace plumora
