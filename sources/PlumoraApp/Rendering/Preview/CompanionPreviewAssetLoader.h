#pragma once

#include <QByteArray>
#include <QImage>
#include <QUrl>

#include <optional>

namespace plumora {

class CompanionPack;
class DecodedImageCache;

// The still picture a pack ships (rendering.spine.previewImageFile), for menus, badges and as the
// last resort of the preview renderer; and PNG encoding for the preview exporter. Synchronous,
// any thread. A decoded file is kept for the next caller while the file is unchanged (same size
// and modification time): the scene, the chat composer and the companion switcher all ask for
// the same pack's picture at launch. Every failure (no pack, no picture named, a missing,
// unreadable or undecodable file) gives a null image; the reason is logged.
namespace CompanionPreviewAssetLoader {

// The decoded preview file of the pack, whose name is resolved inside the pack folder. With
// `images`, a launch after the first copies the kept pixels in instead of decoding the file.
QImage loadImage(const CompanionPack* pack, const DecodedImageCache* images = nullptr);
// The first image of a local file in any format Qt reads.
QImage loadImage(const std::optional<QUrl>& url, const DecodedImageCache* images = nullptr);

// The image as PNG bytes; none when it cannot be encoded (a null image).
std::optional<QByteArray> pngData(const QImage& image);

} // namespace CompanionPreviewAssetLoader

} // namespace plumora
