#include "PlumoraApp/Rendering/Preview/CompanionPreviewRenderer.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewAssetLoader.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineSnapshotRenderer.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSharedSkeleton.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionOverlayPlaybackSupport.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>

namespace plumora {

CompanionPreviewStyle::CompanionPreviewStyle(std::int64_t pixelWidth, std::int64_t pixelHeight,
                                             double sampleTime)
    : m_pixelWidth(std::max<std::int64_t>(1, pixelWidth)),
      m_pixelHeight(std::max<std::int64_t>(1, pixelHeight)),
      // Not above zero (negative zero and NaN included) is the start.
      m_sampleTime(sampleTime > 0 ? sampleTime : 0.0)
{
}

size_t qHash(const CompanionPreviewStyle& style, size_t seed)
{
    return qHashMulti(seed, static_cast<qint64>(style.pixelWidth()), static_cast<qint64>(style.pixelHeight()),
                      style.sampleTime());
}

namespace CompanionPreviewRenderer {

namespace {

const CompanionSpineReferencePoseManifest* previewReferencePose(const CompanionPack& pack)
{
    const auto& rendering = pack.rendering();
    if (!rendering || !rendering->spine || !rendering->spine->presentation)
        return nullptr;
    const auto& referencePose = rendering->spine->presentation->referencePose;
    return referencePose ? &*referencePose : nullptr;
}

NativeSpineTrackPlayback previewLoopingTrack(int trackIndex, const QString& animationName)
{
    return NativeSpineTrackPlayback{trackIndex, animationName, true, 1.0f, {}};
}

} // namespace

CompanionPreviewRenderPlan makeRenderPlan(const CompanionPack& pack, const CompanionPreviewStyle& style)
{
    if (const auto& animations = pack.animations()) {
        for (const CompanionIdleVariantManifest& idle : animations->idle) {
            if (idle.animation.isEmpty())
                continue;
            NativeSpinePlayback playback;
            playback.tracks.push_back(previewLoopingTrack(0, idle.animation));
            for (const CompanionOverlaySupportTrack& support :
                 CompanionOverlayPlaybackSupport::defaultSupportTracks(idle.animation, &pack))
                playback.tracks.push_back(previewLoopingTrack(support.trackIndex, support.animationName));
            return {idle.animation, std::move(playback), NativeSpinePresentationMode::articulated,
                    style.sampleTime()};
        }
    }
    if (previewReferencePose(pack))
        return {std::nullopt, std::nullopt, NativeSpinePresentationMode::referencePose, 0};
    return {std::nullopt, std::nullopt, NativeSpinePresentationMode::articulated, style.sampleTime()};
}

QImage snapshot(NativeSpineScene& scene, QSizeF size, const std::optional<QString>& animationName,
                const std::optional<NativeSpinePlayback>& playback, double time,
                NativeSpinePresentationMode presentationMode)
{
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()))
        return {};
    const std::shared_ptr<const NativeSpineAtlasPages>& pages = scene.atlasPages();
    if (!(size.width() > 0) || !(size.height() > 0) || !pages)
        return NativeSpineSnapshotRenderer::render({}, size, {}, false);

    NativeSpineFrameInputs inputs;
    inputs.playbackTime = time;
    inputs.animationName = animationName;
    inputs.animationLoops = true;
    if (playback)
        inputs.playback = playback->normalized();
    inputs.renderBoundsMode = NativeSpineRenderBoundsMode::model;
    inputs.facingScaleX = 1;
    inputs.presentationMode = presentationMode;
    inputs.size = size;
    const NativeSpineFrameStepResult result = scene.renderFrame(inputs);
    if (result.status != NativeSpineFrameStepResult::Status::drawn || !result.frame)
        return NativeSpineSnapshotRenderer::render({}, size, {}, false);

    // Drawn outside the runtime gate: only the frame and the immutable pages are read.
    NativeSpineAtlasTextureCache atlas(pages->images, pages->premultipliedAlpha);
    return NativeSpineSnapshotRenderer::render(*result.frame, size, atlas.premultipliedPages(),
                                               atlas.premultipliedAlpha());
}

QImage snapshotWithReferenceFallback(NativeSpineScene& scene, const CompanionPack& pack,
                                     const CompanionPreviewRenderPlan& plan,
                                     const CompanionPreviewStyle& style)
{
    const QSizeF size(static_cast<double>(style.pixelWidth()), static_cast<double>(style.pixelHeight()));
    QImage image =
        snapshot(scene, size, plan.animationName, plan.playback, plan.sampleTime, plan.presentationMode);
    if (image.isNull() && plan.presentationMode == NativeSpinePresentationMode::articulated &&
        previewReferencePose(pack))
        image =
            snapshot(scene, size, std::nullopt, std::nullopt, 0, NativeSpinePresentationMode::referencePose);
    return image;
}

namespace {

CompanionPreviewSnapshot renderScene(const std::shared_ptr<NativeSpineScene>& scene,
                                     const CompanionPack& pack, const CompanionPreviewStyle& style)
{
    if (scene) {
        QImage image = snapshotWithReferenceFallback(*scene, pack, makeRenderPlan(pack, style), style);
        if (!image.isNull())
            return {std::move(image), CompanionPreviewSnapshotSource::normalizedScene};
    }
    QImage fallback = CompanionPreviewAssetLoader::loadImage(&pack);
    if (!fallback.isNull())
        return {std::move(fallback), CompanionPreviewSnapshotSource::compatibilityImage};
    return {{}, CompanionPreviewSnapshotSource::unavailable};
}

} // namespace

CompanionPreviewSnapshot render(const CompanionPack& pack, const CompanionPreviewStyle& style,
                                const NativeSpineSemanticCatalogBuilder& semantics)
{
    std::shared_ptr<NativeSpineScene> scene;
    try {
        scene = NativeSpineScene::load(pack, semantics);
    } catch (const std::exception&) {
        // An unreadable or unusable skeleton: the pack's own picture stands in.
        scene = nullptr;
    }
    return renderScene(scene, pack, style);
}

CompanionPreviewSnapshot render(const CompanionPack& pack, const CompanionPreviewStyle& style,
                                const NativeSpineSharedSkeleton& skeleton)
{
    // Its own scene, so the live figures' poses are left alone; the data is shared.
    std::shared_ptr<NativeSpineScene> scene;
    try {
        scene = skeleton.makeScene(skeleton.defaultSkinName().value_or(QString()), {}, {}, std::nullopt);
    } catch (const std::exception&) {
        scene = nullptr;
    }
    return renderScene(scene, pack, style);
}

} // namespace CompanionPreviewRenderer

} // namespace plumora
