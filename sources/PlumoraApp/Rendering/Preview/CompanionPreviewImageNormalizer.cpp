#include "PlumoraApp/Rendering/Preview/CompanionPreviewImageNormalizer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plumora::CompanionPreviewImageNormalizer {

namespace {

constexpr QImage::Format normalizedFormat = QImage::Format_RGBA8888_Premultiplied;

bool visible(const uchar* line, int column)
{
    return line[column * 4 + 3] > visibleAlphaThreshold;
}

// Reads the alpha bytes row by row; rows are read by their own stride, so padding at the end of a
// row is never taken for a pixel. A row is read from each end only up to the columns already
// known to be inside the bounds.
std::optional<QRect> visibleBoundsOfRgba(const QImage& rgba)
{
    const int width = rgba.width();
    const int height = rgba.height();
    int left = width, top = height, right = -1, bottom = -1;
    for (int row = 0; row < height; ++row) {
        const uchar* line = rgba.constScanLine(row);
        int first = 0;
        while (first < left && !visible(line, first))
            ++first;
        // Nothing left of the bounds so far: the row is blank unless it shows inside them or to
        // their right.
        if (first == left && right < 0)
            continue;
        int last = width - 1;
        while (last > right && !visible(line, last))
            --last;
        bool shows = first < left || last > right;
        for (int column = left; !shows && column <= right; ++column)
            shows = visible(line, column);
        if (!shows)
            continue;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, row);
        bottom = row;
    }
    if (right < left || bottom < top)
        return std::nullopt;
    return QRect(left, top, right - left + 1, bottom - top + 1);
}

} // namespace

std::optional<QRect> visibleBounds(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    return visibleBoundsOfRgba(image.convertToFormat(normalizedFormat));
}

QImage normalize(const QImage& image)
{
    if (image.isNull())
        return image;
    const QImage rgba = image.convertToFormat(normalizedFormat);
    const std::optional<QRect> bounds = visibleBoundsOfRgba(rgba);
    if (!bounds)
        return image;
    const QImage figure = rgba.copy(*bounds);
    if (figure.isNull())
        return image;

    const int side = std::max(bounds->width(), bounds->height());
    const int margin = std::max(static_cast<int>(std::ceil(0.12 * side)), 8);
    const int canvasSide = side + 2 * margin;
    QImage canvas(canvasSide, canvasSide, normalizedFormat);
    if (canvas.isNull())
        return image;
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // Centred without rounding: the shorter side may start on a half pixel.
    painter.drawImage(QPointF((canvasSide - bounds->width()) * 0.5, (canvasSide - bounds->height()) * 0.5),
                      figure);
    painter.end();
    return canvas;
}

} // namespace plumora::CompanionPreviewImageNormalizer
