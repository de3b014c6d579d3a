#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUuid>

#include <optional>

namespace plumora {

// One attachment of the message being composed, shared by every chat target. Friends and
// channels only ever see its name; the image goes to the companion alone.
struct DesktopChatAttachment
{
    QUuid id;
    // The file name, or "Screenshot" for a pasted image.
    QString name;
    QImage thumbnail;
    // The encoded image and its media type ("image/jpeg"), when encoding succeeded.
    std::optional<QByteArray> imageData;
    std::optional<QString> mediaType;

    // The same attachment under the same name; the picture and bytes are not compared.
    bool operator==(const DesktopChatAttachment& other) const { return id == other.id && name == other.name; }
};

} // namespace plumora
