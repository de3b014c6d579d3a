#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineRuntimeDisposal.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSharedSkeleton.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeGate.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"
#include "PlumoraSkeletalRuntime/Skin.h"

#include <algorithm>
#include <cmath>

namespace plumora {

NativeSpineScene::NativeSpineScene(Setup setup)
    : m_defaultAnimationName(std::move(setup.defaultAnimationName)),
      m_availableAnimationNames(std::move(setup.availableAnimationNames)),
      m_availableBoneNames(std::move(setup.availableBoneNames)),
      m_animationBoneNames(std::move(setup.animationBoneNames)),
      m_defaultMixDuration(setup.defaultMixDuration), m_overlayMixDuration(setup.overlayMixDuration),
      m_zeroMixAnimationNames(std::move(setup.zeroMixAnimationNames)),
      m_resources(std::move(setup.resources)), m_atlasPages(m_resources->pages()),
      m_drawable(std::move(setup.drawable)), m_defaultSkinName(std::move(setup.defaultSkinName)),
      m_presentationConfig(std::move(setup.presentationConfig)),
      m_ownsSkeletonResources(setup.ownsSkeletonResources),
      m_skeletonRetainer(std::move(setup.skeletonRetainer)), m_modelBounds(setup.modelBounds)
{
}

NativeSpineScene::~NativeSpineScene()
{
    m_boneHandlesByName.clear();
    m_facingCounterFlipBoneGroups.reset();
    // The skeleton may still wear the combined skin: the drawable goes first, the atlas and data
    // (when this scene is their last user) after both.
    struct RuntimeObjects
    {
        std::unique_ptr<skeletal::SkeletonDrawable> drawable;
        std::unique_ptr<skeletal::Skin> combinedSkin;
        std::shared_ptr<NativeSpineSkeletonResources> resources;
        std::shared_ptr<const NativeSpineSharedSkeleton> retainer;
    };
    auto owned = std::make_shared<RuntimeObjects>(
        RuntimeObjects{std::move(m_drawable), std::move(m_combinedAccessorySkin), std::move(m_resources),
                       std::move(m_skeletonRetainer)});
    disposeUnderRuntimeGate([owned] {
        owned->drawable.reset();
        owned->combinedSkin.reset();
        owned->resources.reset();
        owned->retainer.reset();
    });
}

bool NativeSpineScene::keysBone(const QString& named, const QString& boneName) const
{
    const auto found = m_animationBoneNames.constFind(named);
    return found != m_animationBoneNames.constEnd() && found->contains(boneName);
}

int NativeSpineScene::keyedBoneCount(const QString& named) const
{
    const auto found = m_animationBoneNames.constFind(named);
    return found == m_animationBoneNames.constEnd() ? 0 : static_cast<int>(found->size());
}

QStringList NativeSpineScene::runtimeAnimationNames() const
{
    QStringList names(m_availableAnimationNames.begin(), m_availableAnimationNames.end());
    std::sort(names.begin(), names.end());
    return names;
}

QRectF NativeSpineScene::modelBounds() const
{
    std::lock_guard guard(m_modelBoundsMutex);
    return m_modelBounds;
}

void NativeSpineScene::setModelBounds(const QRectF& bounds)
{
    std::lock_guard guard(m_modelBoundsMutex);
    m_modelBounds = bounds;
}

std::vector<NativeSpineAnimationEvent> NativeSpineScene::lastFrameEvents() const
{
    std::lock_guard guard(m_eventsMutex);
    return m_lastFrameEvents;
}

NativeSpineScene::FrameEvents NativeSpineScene::lastFrameEventsWithGeneration() const
{
    std::lock_guard guard(m_eventsMutex);
    return {m_lastFrameEventsGeneration.load(), m_lastFrameEvents};
}

NativeSpineFrameStepResult NativeSpineScene::renderFrame(const NativeSpineFrameInputs& inputs)
{
    return skeletal::NativeSpineRuntimeGate::withLock([&] { return renderFrameUnlocked(inputs); });
}

NativeSpineFrameStepResult NativeSpineScene::tryRenderFrame(const NativeSpineFrameInputs& inputs)
{
    std::unique_lock guard(skeletal::NativeSpineRuntimeGate::lock(), std::try_to_lock);
    if (!guard.owns_lock())
        return {NativeSpineFrameStepResult::Status::busy, std::nullopt};
    return renderFrameUnlocked(inputs);
}

NativeSpineFrameStepResult NativeSpineScene::renderFrameUnlocked(const NativeSpineFrameInputs& inputs)
{
    const NativeSpineFrameStepResult none{NativeSpineFrameStepResult::Status::noFrame, std::nullopt};
    // A zero-sized surface leaves the scene alone, so the next sized frame catches up in one step.
    if (!(inputs.size.width() > 0) || !(inputs.size.height() > 0))
        return none;
    takePendingRequests();

    std::optional<QRectF> sampled;
    if (inputs.renderBoundsMode == NativeSpineRenderBoundsMode::sampledAnimation)
        sampled = sampledRenderBounds(inputs.animationName);

    const NativeSpinePlayback request =
        inputs.playback ? inputs.playback->normalized()
                        : NativeSpinePlayback::single(inputs.animationName ? inputs.animationName
                                                                           : m_defaultAnimationName,
                                                      inputs.animationLoops);

    if (!pose(request, inputs.playbackTime, inputs.facingScaleX, inputs.presentationMode, PoseForm::display))
        return none;
    const skeletal::RenderCommand* first = m_drawable->render();
    const std::size_t passCount = first ? collectRenderPasses(first) : 0;
    if (passCount == 0)
        return none;

    const std::optional<QRectF> bounds = sampled ? sampled : renderBounds(passCount, inputs.renderBoundsMode);
    const Fit fit = fittedTransform(inputs.size, bounds);

    NativeSpineRenderFrame frame;
    frame.size = inputs.size;
    frame.passes.reserve(passCount);
    for (std::size_t i = 0; i < passCount; ++i) {
        const NativeSpineRenderPass& collected = m_collectedPassScratch[i];
        NativeSpineRenderPass& pass = frame.passes.emplace_back();
        pass.image = collected.image;
        pass.atlasPageIndex = collected.atlasPageIndex;
        pass.blendMode = collected.blendMode;
        pass.vertices.reserve(collected.vertices.size());
        for (const NativeSpineRenderVertex& vertex : collected.vertices) {
            NativeSpineRenderVertex& mapped = pass.vertices.emplace_back(vertex);
            mapped.position = {static_cast<float>(vertex.position[0] * fit.scale + fit.translateX),
                               static_cast<float>(vertex.position[1] * fit.scale + fit.translateY)};
        }
    }
    return {NativeSpineFrameStepResult::Status::drawn, std::move(frame)};
}

NativeSpineScene::Fit NativeSpineScene::fittedTransform(const QSizeF& size,
                                                        const std::optional<QRectF>& renderBounds) const
{
    const QRectF b = renderBounds ? *renderBounds : modelBounds();
    const double padX = std::max(b.width() * 0.055, 8.0);
    const double padTop = std::max(b.height() * 0.1, 12.0);
    const double fMinX = b.x() - padX;
    const double fMinY = b.y();
    const double fWidth = b.width() + 2 * padX;
    const double fHeight = b.height() + padTop;
    Fit fit;
    fit.scale = std::min(size.width() / std::max(1.0, fWidth), size.height() / std::max(1.0, fHeight));
    fit.translateX = (size.width() - fWidth * fit.scale) / 2 - fMinX * fit.scale;
    fit.translateY = -fMinY * fit.scale;
    return fit;
}

std::optional<QPointF> NativeSpineScene::boneViewPosition(const QString& named, const QSizeF& size)
{
    return skeletal::NativeSpineRuntimeGate::withLock([&]() -> std::optional<QPointF> {
        auto found = m_boneHandlesByName.find(named);
        if (found == m_boneHandlesByName.end())
            found = m_boneHandlesByName.emplace(named, m_drawable->skeleton().findBone(named.toStdString()))
                        .first;
        const skeletal::Bone* bone = found->second;
        if (!bone)
            return std::nullopt;
        const Fit fit = fittedTransform(size, std::nullopt);
        return QPointF(bone->worldX * fit.scale + fit.translateX, -bone->worldY * fit.scale + fit.translateY);
    });
}

double NativeSpineScene::footCenterXOffset(const QSizeF& size, float) const
{
    const Fit fit = fittedTransform(size, std::nullopt);
    return -modelBounds().center().x() * fit.scale;
}

double NativeSpineScene::bottomContentMargin(const QSizeF& size) const
{
    const QRectF bounds = modelBounds();
    const Fit fit = fittedTransform(size, bounds);
    return std::max(0.0, size.height() - ((bounds.y() + bounds.height()) * fit.scale + fit.translateY));
}

double NativeSpineScene::footBaselineMargin(const QSizeF& size) const
{
    // Render y points up and the fit puts the lowest edge of the bounds at 0, so the origin
    // lands at the fit's translation.
    const Fit fit = fittedTransform(size, std::nullopt);
    return fit.translateY > 0 ? fit.translateY : 0; // not a number is none too
}

double NativeSpineScene::contentLeadingMargin(const QSizeF& size, bool mirrored) const
{
    const QRectF bounds = modelBounds();
    const Fit fit = fittedTransform(size, bounds);
    const double margin = mirrored ? fit.translateX - (bounds.x() + bounds.width()) * fit.scale
                                   : bounds.x() * fit.scale + fit.translateX;
    return margin > 0 ? margin : 0; // a negative or not-a-number margin is none
}

} // namespace plumora
