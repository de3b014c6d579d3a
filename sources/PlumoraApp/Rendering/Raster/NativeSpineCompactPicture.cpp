#include "PlumoraApp/Rendering/Raster/NativeSpineCompactPicture.h"

#include "PlumoraApp/Rendering/Raster/NativeSpinePixelMatches.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace plumora {

namespace {

// A lone pixel the reference holds costs as much inside a literal stretch as a stretch of its
// own, and splitting the literal costs another header.
constexpr int kShortestUnchanged = 2;

// An image's pixels row by row, found once rather than asked of the image for every row.
class ImageRows
{
public:
    ImageRows() = default;
    explicit ImageRows(const QImage& image) : m_bits(image.constBits()), m_bytesPerLine(image.bytesPerLine())
    {
    }
    const quint32* at(int x, int y) const
    {
        return reinterpret_cast<const quint32*>(m_bits + static_cast<qsizetype>(y) * m_bytesPerLine) + x;
    }

private:
    const uchar* m_bits = nullptr;
    qsizetype m_bytesPerLine = 0;
};

// Copies `count` pixels. A change is mostly short stretches, copied here without a call: two
// copies of a fixed size from both ends, which overlap, cover two to eight pixels.
void copyPixels(quint32* to, const quint32* from, int count)
{
    const auto bothEnds = [&](auto block) {
        constexpr int pixels = sizeof(block) / sizeof(quint32);
        decltype(block) last;
        std::memcpy(&block, from, sizeof(block));
        std::memcpy(&last, from + count - pixels, sizeof(block));
        std::memcpy(to, &block, sizeof(block));
        std::memcpy(to + count - pixels, &last, sizeof(block));
    };
    if (count == 1)
        *to = *from;
    else if (count <= 4)
        bothEnds(std::uint64_t{});
    else if (count <= 8)
        bothEnds(std::array<std::uint64_t, 2>{});
    else
        std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(quint32));
}

// Turns the bits of a row's pixels the reference holds (`matches`, `width` pixels, cleared past
// them) into those of its unchanged stretches: the runs of kShortestUnchanged pixels or more, and
// the run at the row's end, however short. The pixels between them are literal.
void keepUnchangedRuns(std::uint64_t* matches, int width)
{
    static_assert(kShortestUnchanged == 2, "a run is found as a pair of neighbours");
    const auto words = static_cast<std::size_t>(width + 63) / 64;
    const bool endsHeld = (matches[(width - 1) / 64] >> ((width - 1) % 64)) & 1;
    // Bit i of `pairs`: pixels i and i + 1 are both held. A run of two or more is its pairs and
    // the pixel after the last one.
    std::uint64_t carry = 0;
    for (std::size_t word = 0; word < words; ++word) {
        const std::uint64_t next = word + 1 < words ? matches[word + 1] : 0;
        const std::uint64_t pairs = matches[word] & ((matches[word] >> 1) | (next << 63));
        matches[word] = pairs | (pairs << 1) | carry;
        carry = pairs >> 63;
    }
    if (endsHeld)
        matches[(width - 1) / 64] |= std::uint64_t{1} << ((width - 1) % 64);
}

// Writes the stretch headers of a row `width` pixels wide, its unchanged stretches the set bits
// of `unchanged`, from `headers` on (room for `width` of them); returns one past the last. A
// stretch begins at the row's start and wherever a bit differs from the one before it.
quint32* writeRowStretches(const std::uint64_t* unchanged, int width, quint32* headers, std::size_t& words)
{
    using Kind = NativeSpineCompactPicture::Kind;
    bool held = unchanged[0] & 1;
    int first = 0;
    const auto endStretch = [&](int end) {
        const auto length = static_cast<quint32>(end - first);
        *headers++ = (length << 1) | (held ? Kind::unchanged : Kind::literal);
        words += held ? 1 : 1 + length;
        held = !held;
        first = end;
    };
    std::uint64_t before = held;
    for (int from = 0; from < width; from += 64) {
        const std::uint64_t bits = unchanged[from / 64];
        std::uint64_t starts = bits ^ ((bits << 1) | before);
        before = bits >> 63;
        // Past the row's end the bits are clear: no stretch begins there.
        if (width - from < 64)
            starts &= (std::uint64_t{1} << (width - from)) - 1;
        for (; starts != 0; starts &= starts - 1)
            endStretch(from + std::countr_zero(starts));
    }
    endStretch(width);
    return headers;
}

} // namespace

NativeSpineCompactPicture::Plan NativeSpineCompactPicture::plan(const QImage& image, const QRect& part,
                                                                const QImage* before)
{
    Plan plan;
    plan.m_image = image;
    plan.m_origin = part.topLeft();
    plan.m_size = part.size();
    const int width = part.width();
    std::vector<std::uint64_t> matches(static_cast<std::size_t>(width + 63) / 64);
    const ImageRows rows(image);
    const ImageRows reference = before ? ImageRows(*before) : ImageRows();
    std::size_t headerCount = 0;
    for (int y = 0; y < part.height(); ++y) {
        nativeSpineMatchPixels(rows.at(part.left(), part.top() + y), before ? reference.at(0, y) : nullptr,
                               width, matches.data());
        keepUnchangedRuns(matches.data(), width);
        plan.m_headers.resize(headerCount + static_cast<std::size_t>(width));
        headerCount = static_cast<std::size_t>(
            writeRowStretches(matches.data(), width, plan.m_headers.data() + headerCount, plan.m_wordCount) -
            plan.m_headers.data());
    }
    plan.m_headers.resize(headerCount);
    return plan;
}

NativeSpineCompactPicture::Plan NativeSpineCompactPicture::planOf(const QImage& image, const QRect& part)
{
    if (part.isEmpty() || image.depth() != 32 || !image.rect().contains(part))
        return {};
    return plan(image, part, nullptr);
}

NativeSpineCompactPicture::Plan
NativeSpineCompactPicture::planChangeOf(const QImage& image, const QRect& part, const QImage& before)
{
    if (part.isEmpty() || image.depth() != 32 || !image.rect().contains(part) ||
        before.size() != part.size() || before.depth() != 32)
        return {};
    return plan(image, part, &before);
}

NativeSpineCompactPicture NativeSpineCompactPicture::of(const QImage& image, const QRect& part)
{
    return planOf(image, part).make();
}

NativeSpineCompactPicture NativeSpineCompactPicture::changeOf(const QImage& image, const QRect& part,
                                                              const QImage& before)
{
    return planChangeOf(image, part, before).make();
}

std::size_t NativeSpineCompactPicture::Plan::byteCount() const
{
    if (isNull())
        return NativeSpineCompactPicture().byteCount();
    return sizeof(NativeSpineCompactPicture) + m_wordCount * sizeof(quint32) +
           (static_cast<std::size_t>(m_size.height()) + 1) * sizeof(std::uint32_t);
}

// Both vectors are made at their final sizes, so that they hold no more than they need without
// a copy to shrink them.
NativeSpineCompactPicture NativeSpineCompactPicture::Plan::make() const
{
    NativeSpineCompactPicture picture;
    if (isNull())
        return picture;
    picture.m_size = m_size;
    picture.m_words.resize(m_wordCount);
    picture.m_rowStarts.resize(static_cast<std::size_t>(m_size.height()) + 1);
    quint32* const words = picture.m_words.data();
    std::uint32_t* rowStart = picture.m_rowStarts.data();
    std::uint32_t at = 0;
    *rowStart++ = 0;
    const ImageRows rows(m_image);
    int y = 0;
    int x = 0;
    const quint32* row = rows.at(m_origin.x(), m_origin.y());
    for (const quint32 header : m_headers) {
        const int length = static_cast<int>(header >> 1);
        words[at++] = header;
        if (header & literal) {
            copyPixels(words + at, row + x, length);
            at += static_cast<std::uint32_t>(length);
        }
        x += length;
        if (x == m_size.width()) {
            *rowStart++ = at;
            x = 0;
            if (++y < m_size.height())
                row = rows.at(m_origin.x(), m_origin.y() + y);
        }
    }
    return picture;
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

// Every frame of a kept loop applies a change row by row, most of it short stretches: the
// stretches are walked without the reach checks of a part of a row, and copied without a call.
void NativeSpineCompactPicture::changeRow(int y, quint32* row) const
{
    const quint32* word = m_words.data() + m_rowStarts[static_cast<std::size_t>(y)];
    const quint32* const end = m_words.data() + m_rowStarts[static_cast<std::size_t>(y) + 1];
    while (word < end) {
        const quint32 header = *word++;
        const int length = static_cast<int>(header >> 1);
        if (header & literal) {
            copyPixels(row, word, length);
            word += length;
        }
        row += length;
    }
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
