#pragma once

#include "PlumoraApp/Chat/DesktopChatAttachment.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace plumora {

class Pasteboard;

// How files and pasted images become composer attachments, and the limit on images: a message
// carries at most four attachments with image data. Files that are not images, and images that
// could not be encoded, never count and are never refused.
namespace ComposerAttachmentIntake {

inline constexpr int maximumImages = 4;

struct EncodedImage
{
    QByteArray data;
    QString mediaType;
};
// Turns a picture into the bytes the chat sends; none when it cannot.
using ImageEncoder = std::function<std::optional<EncodedImage>(const QImage&)>;

// The attachments that carry image data.
int imageCount(const std::vector<DesktopChatAttachment>& attachments);

// The chosen files as attachments, in the order chosen: files whose name does not say image are
// plain attachments (name only); an image file that does not load is plain too; an image past
// the limit is left out.
std::vector<DesktopChatAttachment> importedFiles(const QList<QUrl>& files, int imageCountBefore,
                                                 const ImageEncoder& encode);

// The pasted attachments that fit: those with image data while the limit allows, the others
// always, in order.
std::vector<DesktopChatAttachment> acceptedPaste(const std::vector<DesktopChatAttachment>& pasted,
                                                 int imageCountBefore);

// The images a paste offers (at most four): copied image files by their names, else copied
// picture data as "Screenshot". Empty when the clipboard holds no image, so the field pastes its
// text as usual.
std::vector<DesktopChatAttachment> clipboardImages(const Pasteboard& clipboard, const ImageEncoder& encode);

} // namespace ComposerAttachmentIntake

} // namespace plumora
