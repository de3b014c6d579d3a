#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

namespace plumora {

// A picture of one screen prepared for a chat request: the JPEG in standard Base64 (no line
// breaks), its media type and pixel size, and the captured screen's frame (Qt global points,
// y down) and size in points. Only the picture and its size are sent.
struct ScreenContextPayload
{
    QString imageBase64;
    QString mediaType = QStringLiteral("image/jpeg");
    int widthPx = 0;
    int heightPx = 0;
    QRectF displayFrame;
    QSizeF displayPointSize;

    bool operator==(const ScreenContextPayload&) const = default;
};

} // namespace plumora
