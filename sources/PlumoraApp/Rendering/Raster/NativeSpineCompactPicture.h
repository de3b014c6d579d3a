#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

namespace plumora {

// A picture of 32-bit pixels kept in little memory: row by row, stretches of pixels that a
// reference already holds are left out, and only the others are kept. The reference is either
// nothing (a picture of its own, which leaves out its transparent pixels: a figure's picture is
// mostly the empty space around it) or the picture it was made over (a change, which keeps only
// the pixels that differ: consecutive poses of an idle share most of theirs). What is read back
// is bit for bit what it was made from.
class NativeSpineCompactPicture
{
public:
    NativeSpineCompactPicture() = default;
    // The pixels of `part` of `image` (a 32-bit format), a picture of its own; null when `part`
    // is empty or not inside `image`.
    static NativeSpineCompactPicture of(const QImage& image, const QRect& part);
    // The change `part` of `image` made over `before`, the pixels that part held before (of the
    // image's format and `part`'s size); null as `of` is, or when `before` does not fit.
    static NativeSpineCompactPicture changeOf(const QImage& image, const QRect& part, const QImage& before);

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

private:
    // Each row is a sequence of stretches. A stretch's header word holds its kind in the low bit
    // and its length in pixels above it; a literal stretch is followed by its pixels.
    enum Kind : quint32 { unchanged = 0, literal = 1 };

    // Encodes `part` of `image`; `reference(x, y)` is what the reference holds at the part's
    // pixel (x, y).
    template <typename Reference>
    static NativeSpineCompactPicture encode(const QImage& image, const QRect& part, Reference&& reference);
    // Calls `visit(kind, first, length, words)` for each stretch of row `y` that reaches into the
    // columns [x, x + count), `first` its first column and `words` what follows its header, until
    // `visit` returns false.
    template <typename Visit> void forEachStretch(int y, int x, int count, Visit&& visit) const;

    QSize m_size;
    std::vector<quint32> m_words;
    // Where each row's stretches begin in m_words, and one past the last row's end.
    std::vector<std::uint32_t> m_rowStarts;
};

} // namespace plumora
