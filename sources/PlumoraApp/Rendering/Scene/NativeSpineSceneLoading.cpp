#include "PlumoraApp/Rendering/Scene/NativeSpineSceneLoading.h"

#include "PlumoraApp/Rendering/Scene/DecodedImageCache.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineBounds.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeGate.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeSupport.h"
#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/Atlas.h"
#include "PlumoraSkeletalRuntime/BoneData.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"

#include <QFile>

#include <algorithm>

namespace plumora {

namespace sceneLoading {

namespace {

constexpr float kSceneDefaultMix = 0.2f;
constexpr float kSceneDefaultOverlayMix = 0.14f;

// The semantic roles whose animations show the figure at its usual size and pose.
const QSet<QString>& modelBoundsRoles()
{
    static const QSet<QString> roles{
        "pet",      "happy",       "laugh",       "sad",        "angry",      "bored",         "tired",
        "hungry",   "full",        "heartbroken", "frightened", "shy",        "attentionUser", "lookUp",
        "lookDown", "lookLeft",    "lookRight",   "blink",      "headTilt",   "headScratch",   "bellyScratch",
        "wave",     "excitedArms", "armsCrossed", "smile",      "relaxEnter", "relaxLoop",     "relaxExit",
        "eatEnter", "eatLoop",     "eatExit",     "play",       "dance"};
    return roles;
}

const QSet<QString>& modelBoundsExcludedRoles()
{
    static const QSet<QString> roles{"legacy", "demo", "effect", "mouthShape"};
    return roles;
}

QByteArray readSpinePackFile(const CompanionPack& pack, const QString& name, QString* resolvedPath = nullptr)
{
    const std::optional<QString> path = pack.resolveFile(name);
    if (!path)
        throw IoError(name, QStringLiteral("leaves the pack folder"));
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(*path, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw IoError(*path, file.errorString());
    if (resolvedPath)
        *resolvedPath = *path;
    return bytes;
}

} // namespace

std::optional<PackSpineFiles> readPackSpineFiles(const CompanionPack& pack)
{
    const auto& rendering = pack.rendering();
    if (!rendering || !rendering->spine)
        return std::nullopt;
    PackSpineFiles files;
    files.atlasText = readSpinePackFile(pack, rendering->spine->atlasFile, &files.atlasPath);
    files.skeletonText = readSpinePackFile(pack, rendering->spine->skeletonFile);
    if (files.atlasText.isEmpty() || files.skeletonText.isEmpty())
        throw skeletal::NativeSpineRuntimeError();
    return files;
}

std::shared_ptr<NativeSpineSkeletonResources>
loadResourcesUnlocked(const CompanionPack& pack, const PackSpineFiles& files, const DecodedImageCache* images)
{
    namespace support = skeletal::NativeSpineRuntimeSupport;
    const auto& spine = *pack.rendering()->spine;
    std::unique_ptr<skeletal::Atlas> atlas = support::loadAtlasUnlocked(files.atlasText.toStdString());
    QStringList textureFiles;
    for (const QString& texture : spine.textureFiles)
        textureFiles.append(texture);
    QList<QImage> pages;
    if (images) {
        for (const QString& file : support::pageImageFiles(*atlas, QUrl::fromLocalFile(files.atlasPath),
                                                           textureFiles, pack.rootURL())) {
            QImage page = images->load(file);
            if (page.isNull())
                throw skeletal::NativeSpineRuntimeError();
            pages.append(std::move(page));
        }
    } else {
        pages = support::loadPageImages(*atlas, QUrl::fromLocalFile(files.atlasPath), textureFiles,
                                        pack.rootURL());
    }
    std::unique_ptr<skeletal::SkeletonData> data =
        support::loadSkeletonDataUnlocked(*atlas, files.skeletonText.toStdString());
    return std::make_shared<NativeSpineSkeletonResources>(std::move(atlas), std::move(data),
                                                          std::move(pages));
}

void readAnimationBoneNames(const skeletal::SkeletonData& data, QSet<QString>& boneNames,
                            QHash<QString, QSet<QString>>& animationBoneNames)
{
    boneNames.clear();
    animationBoneNames.clear();
    for (const auto& bone : data.bones)
        boneNames.insert(QString::fromStdString(bone->name));
    for (const auto& animation : data.animations) {
        QSet<QString>& keyed = animationBoneNames[QString::fromStdString(animation->name())];
        for (const int index : animation->boneIndices())
            if (index >= 0 && std::size_t(index) < data.bones.size())
                keyed.insert(QString::fromStdString(data.bones[std::size_t(index)]->name));
    }
}

SceneMetadata sceneMetadataUnlocked(const CompanionPack& pack, const skeletal::SkeletonData& data)
{
    namespace support = skeletal::NativeSpineRuntimeSupport;
    const auto& manifest = pack.manifest();
    const auto& spine = *pack.rendering()->spine;
    SceneMetadata metadata;

    if (manifest.mixing) {
        metadata.defaultMixDuration = static_cast<float>(manifest.mixing->defaultMix);
        for (const auto& entry : manifest.mixing->entries)
            metadata.mixingEntries.push_back(
                {entry.fromAnimation, entry.toAnimation, static_cast<float>(entry.mixDuration)});
    } else {
        metadata.defaultMixDuration = kSceneDefaultMix;
    }

    if (manifest.display)
        metadata.defaultSkinName = manifest.display->defaultSkin;
    else if (!spine.availableSkins.empty())
        metadata.defaultSkinName = spine.availableSkins.front();

    if (spine.presentation && spine.presentation->referencePose) {
        const auto& pose = *spine.presentation->referencePose;
        NativeSpineScene::PresentationConfig config{pose.slotName, pose.attachmentName, {}};
        for (const QString& slot : support::slotNames(data)) {
            const bool hidden = std::any_of(pose.hiddenSlotPrefixes.begin(), pose.hiddenSlotPrefixes.end(),
                                            [&](const QString& prefix) { return slot.startsWith(prefix); });
            if (hidden)
                config.hiddenSlotNames.append(slot);
        }
        metadata.presentationConfig = std::move(config);
    }

    metadata.runtimeAnimationNames = support::animationNames(data);
    metadata.availableAnimationNames =
        QSet<QString>(metadata.runtimeAnimationNames.begin(), metadata.runtimeAnimationNames.end());
    readAnimationBoneNames(data, metadata.availableBoneNames, metadata.animationBoneNames);

    if (manifest.animations) {
        for (const auto& idle : manifest.animations->idle) {
            if (metadata.availableAnimationNames.contains(idle.animation)) {
                metadata.defaultAnimationName = idle.animation;
                break;
            }
        }
    }
    if (!metadata.defaultAnimationName && !metadata.availableAnimationNames.isEmpty())
        metadata.defaultAnimationName = *std::min_element(metadata.availableAnimationNames.begin(),
                                                          metadata.availableAnimationNames.end());

    metadata.overlayMixDuration = manifest.animations && manifest.animations->overlayMix
                                      ? static_cast<float>(*manifest.animations->overlayMix)
                                      : kSceneDefaultOverlayMix;
    if (manifest.expressions && manifest.expressions->disableMixing)
        metadata.zeroMixAnimationNames = {manifest.expressions->happy, manifest.expressions->angry,
                                          manifest.expressions->sad};
    return metadata;
}

QStringList modelBoundsAnimationNames(const CompanionPack& pack, const NativeSpineSemanticCatalog& catalog)
{
    QStringList referenced;
    if (pack.animations()) {
        const QSet<QString> names = pack.animations()->referencedAnimationNames();
        referenced = QStringList(names.begin(), names.end());
        std::sort(referenced.begin(), referenced.end());
    }
    QStringList list;
    QSet<QString> seen;
    const auto append = [&](const QString& name) {
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            list.append(name);
        }
    };
    for (const QString& name : referenced)
        append(name);
    for (const NativeSpineSemanticEntry& entry : catalog.entries) {
        const auto has = [&](const QSet<QString>& roles) {
            return std::any_of(entry.roles.begin(), entry.roles.end(),
                               [&](const QString& role) { return roles.contains(role); });
        };
        if (has(modelBoundsRoles()) && !has(modelBoundsExcludedRoles()))
            append(entry.animationName);
    }
    return list;
}

void setMixTableUnlocked(skeletal::SkeletonDrawable& drawable, const SceneMetadata& metadata)
{
    skeletal::AnimationStateData& table = drawable.animationStateData();
    table.setDefaultMix(metadata.defaultMixDuration);
    for (const MixingEntry& entry : metadata.mixingEntries)
        table.setMix(entry.from.toStdString(), entry.to.toStdString(), entry.mix);
}

} // namespace sceneLoading

namespace {

constexpr int kModelBoundsSamples = 6;
constexpr double kModelBoundsGrowth = 2;

} // namespace

std::shared_ptr<NativeSpineScene> NativeSpineScene::load(const CompanionPack& pack,
                                                         const NativeSpineSemanticCatalogBuilder& semantics)
{
    const std::optional<sceneLoading::PackSpineFiles> files = sceneLoading::readPackSpineFiles(pack);
    if (!files)
        return nullptr;
    return skeletal::NativeSpineRuntimeGate::withLock([&] {
        auto resources = sceneLoading::loadResourcesUnlocked(pack, *files);
        auto drawable = std::make_unique<skeletal::SkeletonDrawable>(resources->skeletonData());
        const sceneLoading::SceneMetadata metadata =
            sceneLoading::sceneMetadataUnlocked(pack, resources->skeletonData());
        sceneLoading::setMixTableUnlocked(*drawable, metadata);
        const NativeSpineSemanticCatalog catalog =
            semantics ? semantics(pack, metadata.runtimeAnimationNames) : NativeSpineSemanticCatalog{};

        Setup setup;
        setup.defaultAnimationName = metadata.defaultAnimationName;
        setup.availableAnimationNames = metadata.availableAnimationNames;
        setup.availableBoneNames = metadata.availableBoneNames;
        setup.animationBoneNames = metadata.animationBoneNames;
        setup.defaultMixDuration = metadata.defaultMixDuration;
        setup.overlayMixDuration = metadata.overlayMixDuration;
        setup.zeroMixAnimationNames = metadata.zeroMixAnimationNames;
        setup.resources = std::move(resources);
        setup.drawable = std::move(drawable);
        setup.defaultSkinName = metadata.defaultSkinName;
        setup.presentationConfig = metadata.presentationConfig;
        setup.ownsSkeletonResources = true;
        auto scene = std::make_shared<NativeSpineScene>(std::move(setup));

        NativeSpineBounds bounds;
        for (const QString& name : sceneLoading::modelBoundsAnimationNames(pack, catalog)) {
            if (const std::optional<QRectF> sampled = scene->sampledBounds(name, kModelBoundsSamples))
                bounds.add(*sampled);
        }
        const std::optional<QRectF> union_ = bounds.rect();
        scene->setModelBounds(union_ ? union_->adjusted(-kModelBoundsGrowth, -kModelBoundsGrowth,
                                                        kModelBoundsGrowth, kModelBoundsGrowth)
                                     : QRectF(0, 0, 1, 1));
        // The figure as it mostly stands, which what floats over its head keeps clear of.
        scene->setRestingBounds(scene->sampledBounds(std::nullopt, kModelBoundsSamples));
        scene->endLoadSampling();
        return scene;
    });
}

} // namespace plumora
