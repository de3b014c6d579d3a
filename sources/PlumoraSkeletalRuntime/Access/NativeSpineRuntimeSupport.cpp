#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeSupport.h"

#include "PlumoraAppSupport/PathContainment.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeGate.h"
#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/Atlas.h"
#include "PlumoraSkeletalRuntime/SkeletalDataError.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/SkeletonJson.h"

#include <QImageReader>

namespace plumora::skeletal::NativeSpineRuntimeSupport {

namespace {

template <typename Items, typename NameOf> QStringList listNames(const Items& items, NameOf nameOf)
{
    return NativeSpineRuntimeGate::withLock([&] {
        QStringList names;
        names.reserve(static_cast<qsizetype>(items.size()));
        for (const auto& item : items) {
            if (!item) {
                continue;
            }
            const std::string& name = nameOf(*item);
            if (!name.empty()) {
                names.append(QString::fromStdString(name));
            }
        }
        return names;
    });
}

} // namespace

std::unique_ptr<Atlas> loadAtlasUnlocked(std::string_view from)
{
    try {
        return Atlas::parse(from);
    } catch (const std::exception&) {
        throw NativeSpineRuntimeError();
    }
}

std::unique_ptr<Atlas> loadAtlas(std::string_view from)
{
    return NativeSpineRuntimeGate::withLock([&] { return loadAtlasUnlocked(from); });
}

QStringList atlasImageRelativePaths(const Atlas& atlas)
{
    return NativeSpineRuntimeGate::withLock([&] {
        QStringList paths;
        for (const auto& page : atlas.pages()) {
            if (!page->name.empty()) {
                paths.append(QString::fromStdString(page->name));
            }
        }
        return paths;
    });
}

QImage loadCGImage(const QUrl& from)
{
    if (!from.isLocalFile()) {
        throw NativeSpineRuntimeError();
    }
    QImageReader reader(from.toLocalFile());
    QImage image = reader.read();
    if (image.isNull()) {
        throw NativeSpineRuntimeError();
    }
    return image;
}

QStringList pageImageFiles(const Atlas& atlas, const QUrl& atlasURL, const QStringList& fallbackTextureFiles,
                           const QUrl& packRoot)
{
    const QString root = packRoot.toLocalFile();
    if (!atlas.pages().empty()) {
        return NativeSpineRuntimeGate::withLock([&] {
            try {
                return atlas.pageImageFiles(atlasURL.toLocalFile(), root);
            } catch (const SkeletalDataError&) {
                throw NativeSpineRuntimeError();
            }
        });
    }
    QStringList files;
    for (const QString& file : fallbackTextureFiles) {
        const auto path = PathContainment::resolve(root, file);
        if (!path) {
            throw NativeSpineRuntimeError();
        }
        files.append(*path);
    }
    return files;
}

QList<QImage> loadPageImages(const Atlas& atlas, const QUrl& atlasURL,
                             const QStringList& fallbackTextureFiles, const QUrl& packRoot)
{
    QList<QImage> images;
    for (const QString& file : pageImageFiles(atlas, atlasURL, fallbackTextureFiles, packRoot))
        images.append(loadCGImage(QUrl::fromLocalFile(file)));
    return images;
}

std::unique_ptr<SkeletonData> loadSkeletonDataUnlocked(const Atlas& atlas, std::string_view skeletonText)
{
    // Whatever the loader rejects (or runs out of memory on) is one kind of failure to callers.
    try {
        return loadSkeletonJson(skeletonText, &atlas);
    } catch (const std::exception&) {
        throw NativeSpineRuntimeError();
    }
}

std::unique_ptr<SkeletonData> loadSkeletonData(const Atlas& atlas, std::string_view skeletonText)
{
    return NativeSpineRuntimeGate::withLock([&] { return loadSkeletonDataUnlocked(atlas, skeletonText); });
}

QStringList skinNames(const SkeletonData& from)
{
    return listNames(from.skins, [](const Skin& skin) -> const std::string& { return skin.name(); });
}

QStringList animationNames(const SkeletonData& from)
{
    return listNames(from.animations,
                     [](const Animation& animation) -> const std::string& { return animation.name(); });
}

QStringList slotNames(const SkeletonData& from)
{
    return listNames(from.slotList, [](const SlotData& slot) -> const std::string& { return slot.name; });
}

bool attachmentExists(const QString& slotName, const QString& attachmentName, const SkeletonData& in)
{
    return NativeSpineRuntimeGate::withLock([&] {
        const SlotData* slot = in.findSlot(slotName.toStdString());
        if (!slot) {
            return false;
        }
        const std::string name = attachmentName.toStdString();
        for (const auto& skin : in.skins) {
            if (skin->getAttachment(slot->index, name)) {
                return true;
            }
        }
        return false;
    });
}

} // namespace plumora::skeletal::NativeSpineRuntimeSupport
