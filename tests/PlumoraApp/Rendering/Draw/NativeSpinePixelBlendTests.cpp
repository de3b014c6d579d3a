// Laying a figure's pixels over the shadow without a painter writes what a painter would.

#include "PlumoraApp/Rendering/Draw/NativeSpinePixelBlend.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

using namespace plumora;

namespace {

// Every premultiplied source of a few colours at every alpha, over targets from transparent to
// opaque: the rounding of each channel shows wherever it differs from the raster engine's.
TEST(NativeSpinePixelBlend, SourceOverWritesThePaintersBits)
{
    std::vector<quint32> sources;
    for (int alpha = 0; alpha < 256; ++alpha)
        for (const QRgb colour : {qRgb(255, 255, 255), qRgb(200, 17, 90), qRgb(0, 0, 0), qRgb(1, 128, 254)})
            sources.push_back(qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha)));
    const int width = int(sources.size());
    const std::vector<QRgb> targets{qRgba(0, 0, 0, 0),       qRgba(255, 255, 255, 255),
                                    qRgba(10, 200, 30, 255), qRgba(90, 40, 250, 128),
                                    qRgba(255, 0, 128, 3),   qRgba(7, 7, 7, 77)};
    QImage source(width, 1, QImage::Format_ARGB32_Premultiplied);
    std::copy(sources.begin(), sources.end(), reinterpret_cast<quint32*>(source.scanLine(0)));
    for (const QRgb target : targets) {
        QImage painted(width, 1, QImage::Format_ARGB32_Premultiplied);
        painted.fill(qPremultiply(target));
        QImage blended = painted.copy();
        {
            QPainter painter(&painted);
            painter.drawImage(0, 0, source);
        }
        nativeSpineBlendSourceOver(sources.data(), reinterpret_cast<quint32*>(blended.scanLine(0)), width);
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(blended.pixel(x, 0), painted.pixel(x, 0))
                << std::hex << "source " << sources[std::size_t(x)] << " over " << qPremultiply(target);
    }
}

} // namespace
