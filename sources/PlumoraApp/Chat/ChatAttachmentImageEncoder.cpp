#include "PlumoraApp/Chat/ChatAttachmentImageEncoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace plumora::ChatAttachmentImageEncoder {

PixelSize encodedSize(int width, int height)
{
    const int longest = std::max(width, height);
    if (longest <= longestSidePixels)
        return {width, height};
    const double scale = static_cast<double>(longestSidePixels) / longest;
    const auto side = [scale](int pixels) {
        return std::max(1, static_cast<int>(std::lround(pixels * scale)));
    };
    return {side(width), side(height)};
}

std::optional<EncodedImage> encode(const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;

    const PixelSize size = encodedSize(image.width(), image.height());
    // JPEG keeps no alpha: transparent pixels are written as their premultiplied colour, so a
    // fully transparent area comes out black, as a bitmap context would draw it.
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (size.width != image.width() || size.height != image.height())
        pixels = pixels.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixels = pixels.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull())
        return std::nullopt;

    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQuality);
    if (!writer.write(pixels) || bytes.isEmpty())
        return std::nullopt;
    return EncodedImage{bytes, QString::fromLatin1(mediaType)};
}

} // namespace plumora::ChatAttachmentImageEncoder
