#pragma once

#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeError.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <string_view>

namespace plumora::skeletal {

class Atlas;
class SkeletonData;

// Loading atlases, page images and skeleton data, and listing the names skeleton data holds.
// These routines are the way into the runtime for the rest of the program: each takes
// NativeSpineRuntimeGate itself, except those ending in Unlocked, which are for callers already
// holding it. Every failure is NativeSpineRuntimeError, and nothing partly loaded survives it.
// Loaded skeleton data is y-down (`SkeletonData::yDown`).
namespace NativeSpineRuntimeSupport {

std::unique_ptr<Atlas> loadAtlasUnlocked(std::string_view from);
std::unique_ptr<Atlas> loadAtlas(std::string_view from);

// Page image paths, relative to the atlas file, in page order.
QStringList atlasImageRelativePaths(const Atlas& atlas);

// One image per page, in page order (page index k of a render command addresses element k).
// Page paths resolve against the atlas file's folder and may lead anywhere inside `packRoot`;
// an atlas without page paths takes `fallbackTextureFiles` resolved against `packRoot`. The
// first image that fails ends the load. A path that leaves the pack folder (absolute, climbing
// out with "..", or through a link that points out) fails like a bad image.
QList<QImage> loadPageImages(const Atlas& atlas, const QUrl& atlasURL,
                             const QStringList& fallbackTextureFiles, const QUrl& packRoot);
// The image files loadPageImages decodes, in page order; throws as it does for a path that
// leaves the pack folder.
QStringList pageImageFiles(const Atlas& atlas, const QUrl& atlasURL, const QStringList& fallbackTextureFiles,
                           const QUrl& packRoot);

// Decodes the image of a file URL.
QImage loadCGImage(const QUrl& from);

std::unique_ptr<SkeletonData> loadSkeletonDataUnlocked(const Atlas& atlas, std::string_view skeletonText);
std::unique_ptr<SkeletonData> loadSkeletonData(const Atlas& atlas, std::string_view skeletonText);

// Names in the data's own order; empty names are skipped.
QStringList skinNames(const SkeletonData& from);
QStringList animationNames(const SkeletonData& from);
QStringList slotNames(const SkeletonData& from);

// Whether any skin of the data has an attachment of that name for the slot.
bool attachmentExists(const QString& slotName, const QString& attachmentName, const SkeletonData& in);

} // namespace NativeSpineRuntimeSupport

} // namespace plumora::skeletal
