#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QImage;

namespace plumora {

// Turns a picture the user attached or pasted into the JPEG the chat request carries: at most
// 1568 pixels on its longest side (never scaled up), quality 70. A picture without pixels, or
// one that cannot be encoded, gives none; the caller keeps the attachment without bytes.
namespace ChatAttachmentImageEncoder {

struct EncodedImage
{
    QByteArray data;
    QString mediaType;

    bool operator==(const EncodedImage&) const = default;
};

inline constexpr int longestSidePixels = 1568;
// The JPEG writer's quality, 0 to 100 (a compression factor of 0.7).
inline constexpr int jpegQuality = 70;
inline constexpr auto mediaType = "image/jpeg";

// The size a picture of `width` × `height` pixels is encoded at: unchanged up to the longest
// side, else scaled to it with each side rounded half away from zero and at least 1.
struct PixelSize
{
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize&) const = default;
};
PixelSize encodedSize(int width, int height);

std::optional<EncodedImage> encode(const QImage& image);

} // namespace ChatAttachmentImageEncoder

} // namespace plumora
