#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace plumora {

// Leaves the elements a vector makes room for unset (its resize() does not clear them), for a
// vector whose elements are all written right after.
template <typename T> struct NativeSpineUnsetAllocator : std::allocator<T>
{
    template <typename U> struct rebind
    {
        using other = NativeSpineUnsetAllocator<U>;
    };
    NativeSpineUnsetAllocator() = default;
    template <typename U> NativeSpineUnsetAllocator(const NativeSpineUnsetAllocator<U>&) noexcept {}
    template <typename U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <typename U, typename... Args> void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// A picture of 32-bit pixels kept in little memory: row by row, stretches of pixels that a
// reference already holds are left out, and only the others are kept. The reference is either
// nothing (a picture of its own, which leaves out its transparent pixels: a figure's picture is
// mostly the empty space around it) or the picture it was made over (a change, which keeps only
// the pixels that differ: consecutive poses of an idle share most of theirs). What is read back
// is bit for bit what it was made from.
class NativeSpineCompactPicture
{
public:
    class Plan;

    // Each row is a sequence of stretches. A stretch's header word holds its kind in the low bit
    // and its length in pixels above it; a literal stretch is followed by its pixels.
    enum Kind : quint32 { unchanged = 0, literal = 1 };

    NativeSpineCompactPicture() = default;
    // The pixels of `part` of `image` (a 32-bit format), a picture of its own; null when `part`
    // is empty or not inside `image`.
    static NativeSpineCompactPicture of(const QImage& image, const QRect& part);
    // The change `part` of `image` made over `before`, the pixels that part held before (of the
    // image's format and `part`'s size); null as `of` is, or when `before` does not fit.
    static NativeSpineCompactPicture changeOf(const QImage& image, const QRect& part, const QImage& before);
    // The stretches `of` and `changeOf` find, before any pixel is copied: what each would take is
    // known before it is made.
    static Plan planOf(const QImage& image, const QRect& part);
    static Plan planChangeOf(const QImage& image, const QRect& part, const QImage& before);

    bool isNull() const { return m_size.isEmpty(); }
    QSize size() const { return m_size; }
    // The memory it holds, in bytes.
    std::size_t byteCount() const;

    // For a picture of its own: writes the `count` pixels of row `y` from column `x` on into
    // `out`; the row and columns lie inside the picture.
    void readRow(int y, int x, int count, quint32* out) const;
    // For a picture of its own: whether the `count` pixels at `pixels` are those of row `y`
    // from column `x` on.
    bool rowEquals(int y, int x, int count, const quint32* pixels) const;
    // For a change: writes the pixels of row `y` that it changed into `row` (the row's first
    // pixel), leaving the others.
    void changeRow(int y, quint32* row) const;
    // A picture of its own as an image of `format` (a 32-bit one).
    QImage toImage(QImage::Format format = QImage::Format_ARGB32_Premultiplied) const;

    // The stretches' words, row after row, and where each row's begin in them (one past the last
    // row's end last): what two ways of making a picture are compared by.
    std::span<const quint32> words() const { return m_words; }
    std::span<const std::uint32_t> rowStarts() const { return m_rowStarts; }

private:
    // The stretches of `part` of `image` against the rows of `before` (`part`'s size), or against
    // transparent without it.
    static Plan plan(const QImage& image, const QRect& part, const QImage* before);
    // Calls `visit(kind, first, length, words)` for each stretch of row `y` that reaches into the
    // columns [x, x + count), `first` its first column and `words` what follows its header, until
    // `visit` returns false.
    template <typename Visit> void forEachStretch(int y, int x, int count, Visit&& visit) const;

    QSize m_size;
    std::vector<quint32, NativeSpineUnsetAllocator<quint32>> m_words;
    // Where each row's stretches begin in m_words, and one past the last row's end.
    std::vector<std::uint32_t> m_rowStarts;
};

// The stretches of a picture found, its pixels not copied yet: of two ways to keep a picture, only
// the one kept need be made. It holds the image it was found in and copies that image's pixels
// when made, so the image must not change in between.
class NativeSpineCompactPicture::Plan
{
public:
    Plan() = default;

    bool isNull() const { return m_size.isEmpty(); }
    // The byteCount() of the picture it makes.
    std::size_t byteCount() const;
    NativeSpineCompactPicture make() const;

private:
    friend class NativeSpineCompactPicture;

    QImage m_image;
    QPoint m_origin;
    QSize m_size;
    // Every row's stretch headers, row after row; each row's lengths add up to its width.
    std::vector<quint32, NativeSpineUnsetAllocator<quint32>> m_headers;
    // The words the picture keeps: the headers and the literal stretches' pixels.
    std::size_t m_wordCount = 0;
};

} // namespace plumora
