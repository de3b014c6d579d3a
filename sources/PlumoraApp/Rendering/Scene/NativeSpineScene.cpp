#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineBounds.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineRuntimeDisposal.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSharedSkeleton.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeGate.h"
#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"
#include "PlumoraSkeletalRuntime/Skin.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace plumora {

namespace {

constexpr double kWarmRestartStep = 1.0 / 60.0;
constexpr int kSampledRenderBoundsSamples = 12;
constexpr double kBoundsGrowth = 2;

} // namespace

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
      m_skeletonRetainer(std::move(setup.skeletonRetainer)), m_modelBounds(setup.modelBounds),
      m_tracks({.availableAnimations = m_availableAnimationNames,
                .zeroMixAnimations = m_zeroMixAnimationNames,
                .defaultMix = m_defaultMixDuration,
                .overlayMix = m_overlayMixDuration}),
      m_accessorySkins(m_defaultSkinName)
{
    if (!setup.accessorySkinReferences.isEmpty() || !setup.suppressedSlots.isEmpty())
        m_accessorySkins.combine(m_drawable->skeleton(), m_resources->skeletonData(),
                                 setup.accessorySkinReferences, setup.suppressedSlots);
}

NativeSpineScene::~NativeSpineScene()
{
    m_boneHandlesByName.clear();
    m_facingCounterFlip.forget();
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
        RuntimeObjects{std::move(m_drawable), m_accessorySkins.release(), std::move(m_resources),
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

void NativeSpineScene::setRestingBounds(const std::optional<QRectF>& bounds)
{
    std::lock_guard guard(m_modelBoundsMutex);
    m_restingBounds = bounds;
}

std::vector<NativeSpineAnimationEvent> NativeSpineScene::lastFrameEvents() const
{
    return m_frameEvents.events();
}

NativeSpineFrameStepResult NativeSpineScene::renderFrame(const NativeSpineFrameInputs& inputs)
{
    return skeletal::NativeSpineRuntimeGate::withLock([&] { return renderFrameUnlocked(inputs); });
}

NativeSpineFrameStepResult NativeSpineScene::tryRenderFrame(const NativeSpineFrameInputs& inputs)
{
    std::unique_lock guard(skeletal::NativeSpineRuntimeGate::lock(), std::try_to_lock);
    if (!guard.owns_lock())
        return {NativeSpineFrameStepResult::Status::busy, nullptr};
    return renderFrameUnlocked(inputs);
}

NativeSpineFrameStepResult NativeSpineScene::renderFrameUnlocked(const NativeSpineFrameInputs& inputs)
{
    const NativeSpineFrameStepResult none{NativeSpineFrameStepResult::Status::noFrame, nullptr};
    // A zero-sized surface leaves the scene alone, so the next sized frame catches up in one step.
    if (!(inputs.size.width() > 0) || !(inputs.size.height() > 0))
        return none;
    if (m_skeletonBehind && hasPendingRequests())
        catchUpSkeleton();
    takePendingRequests();

    std::optional<QRectF> sampled;
    if (inputs.renderBoundsMode == NativeSpineRenderBoundsMode::sampledAnimation)
        sampled = sampledRenderBounds(inputs.animationName);

    const NativeSpinePlayback request =
        inputs.playback ? inputs.playback->normalized()
                        : NativeSpinePlayback::single(inputs.animationName ? inputs.animationName
                                                                           : m_defaultAnimationName,
                                                      inputs.animationLoops);

    GridReuse reuse;
    reuse.conditions = {.tracksSerial = m_drawable ? m_drawable->animationState().tracksSerial() : 0,
                        .skinsSerial = m_accessorySkins.serial(),
                        .request = request,
                        .facingScaleX = inputs.facingScaleX,
                        .presentationMode = inputs.presentationMode,
                        .size = inputs.size,
                        .renderBoundsMode = inputs.renderBoundsMode,
                        .sampledBounds = sampled,
                        .modelBounds = modelBounds()};
    if (m_skeletonBehind && m_gridFrames.conditions() != reuse.conditions)
        catchUpSkeleton();
    if (!pose(request, inputs.playbackTime, inputs.facingScaleX, inputs.presentationMode, PoseForm::display,
              inputs.samplingStep, &reuse))
        return none;
    std::optional<NativeSpineGridSample> gridSample;
    if (const auto& sampling = m_drawable->animationState().gridSampling())
        gridSample = NativeSpineGridSample{sampling->heldFor, sampling->samePoints};
    if (reuse.keptFrame)
        return {NativeSpineFrameStepResult::Status::drawn, std::move(reuse.keptFrame), gridSample};
    const skeletal::RenderCommand* first = m_drawable->render();
    const std::size_t passCount = first ? m_passes.collect(first, m_atlasPages->images) : 0;
    if (passCount == 0)
        return none;

    std::optional<QRectF> bounds = sampled;
    if (!bounds && inputs.renderBoundsMode == NativeSpineRenderBoundsMode::currentFrame) {
        NativeSpineBounds frameBounds;
        m_passes.addTo(frameBounds, passCount);
        bounds = frameBounds.rect();
    }
    const Fit fit = fittedTransform(inputs.size, bounds);

    auto frame = std::make_shared<NativeSpineRenderFrame>();
    frame->size = inputs.size;
    frame->passes.reserve(passCount);
    for (std::size_t i = 0; i < passCount; ++i) {
        const NativeSpineRenderPass& collected = m_passes.passes()[i];
        NativeSpineRenderPass& pass = frame->passes.emplace_back();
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
    std::shared_ptr<const NativeSpineRenderFrame> made = std::move(frame);
    if (reuse.points)
        m_gridFrames.keep(std::move(*reuse.points), made);
    return {NativeSpineFrameStepResult::Status::drawn, std::move(made), gridSample};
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
        catchUpSkeleton();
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

std::optional<QRectF> NativeSpineScene::restingContentRect(const QSizeF& size) const
{
    std::optional<QRectF> resting;
    {
        std::lock_guard guard(m_modelBoundsMutex);
        resting = m_restingBounds;
    }
    if (!resting && m_skeletonRetainer)
        resting = m_skeletonRetainer->restingBounds();
    if (!resting || !(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    // Drawn with the whole scene's fit, y up from the frame's bottom edge; mirroring turns the
    // figure about the frame's middle, so both facings are covered.
    const Fit fit = fittedTransform(size, std::nullopt);
    const double left = resting->x() * fit.scale + fit.translateX;
    const double right = (resting->x() + resting->width()) * fit.scale + fit.translateX;
    const double top = size.height() - ((resting->y() + resting->height()) * fit.scale + fit.translateY);
    const double bottom = size.height() - (resting->y() * fit.scale + fit.translateY);
    const double mirroredLeft = size.width() - right;
    const double mirroredRight = size.width() - left;
    return QRectF(QPointF(std::min(left, mirroredLeft), top),
                  QPointF(std::max(right, mirroredRight), bottom));
}

double NativeSpineScene::contentLeadingMargin(const QSizeF& size, bool mirrored) const
{
    const QRectF bounds = modelBounds();
    const Fit fit = fittedTransform(size, bounds);
    const double margin = mirrored ? fit.translateX - (bounds.x() + bounds.width()) * fit.scale
                                   : bounds.x() * fit.scale + fit.translateX;
    return margin > 0 ? margin : 0; // a negative or not-a-number margin is none
}

void NativeSpineScene::resetPlaybackState()
{
    m_resetRequested.store(true);
}

double NativeSpineScene::duration(const std::optional<QString>& animationName) const
{
    // Skeleton data never changes after loading: no gate needed to read it.
    return durationUnlocked(animationName);
}

double NativeSpineScene::durationUnlocked(const std::optional<QString>& animationName) const
{
    const std::optional<QString>& name = animationName ? animationName : m_defaultAnimationName;
    if (!name)
        return 0;
    const skeletal::Animation* animation = m_resources->skeletonData().findAnimation(name->toStdString());
    return animation ? animation->duration() : 0.0;
}

void NativeSpineScene::setMixDurationOverride(const QString& from, const QString& to, float seconds)
{
    skeletal::NativeSpineRuntimeGate::withLock([&] {
        const float stored = std::isnan(seconds) || seconds < 0 ? 0.0f : seconds;
        m_drawable->animationStateData().setMix(from.toStdString(), to.toStdString(), stored);
    });
}

float NativeSpineScene::mixDurationOverride(const QString& from, const QString& to) const
{
    return skeletal::NativeSpineRuntimeGate::withLock(
        [&] { return m_drawable->animationStateData().getMix(from.toStdString(), to.toStdString()); });
}

void NativeSpineScene::applyEquippedAccessorySkins(const QStringList& references,
                                                   const QSet<QString>& suppressedSlots)
{
    std::unique_lock gate(skeletal::NativeSpineRuntimeGate::lock(), std::try_to_lock);
    if (!gate.owns_lock()) {
        std::lock_guard guard(m_pendingMutex);
        m_pendingAccessorySkins.emplace(references, suppressedSlots);
        return;
    }
    {
        // A newer request replaces one still waiting for a frame.
        std::lock_guard guard(m_pendingMutex);
        m_pendingAccessorySkins.reset();
    }
    if (m_accessorySkins.wears(references, suppressedSlots))
        return;
    m_accessorySkins.combine(m_drawable->skeleton(), m_resources->skeletonData(), references,
                             suppressedSlots);
}

void NativeSpineScene::setBoneRotationOverride(const QString& boneName, std::optional<float> rotation)
{
    m_boneRotationOverrides.request(boneName, rotation);
}

void NativeSpineScene::takePendingRequests()
{
    m_boneRotationOverrides.takeRequest();
    std::optional<std::pair<QStringList, QSet<QString>>> skins;
    {
        std::lock_guard guard(m_pendingMutex);
        skins.swap(m_pendingAccessorySkins);
    }
    if (m_resetRequested.exchange(false)) {
        m_tracks.forget();
        m_lastPlaybackTime.reset();
        m_pendingReplayWarmStart = true;
    }
    if (skins && !m_accessorySkins.wears(skins->first, skins->second))
        m_accessorySkins.combine(m_drawable->skeleton(), m_resources->skeletonData(), skins->first,
                                 skins->second);
}

// The pack's presentation pose: its reference attachment on, its hidden slots empty.
void NativeSpineScene::applyPresentationOverrides(skeletal::Skeleton& skeleton,
                                                  NativeSpinePresentationMode mode)
{
    if (mode != NativeSpinePresentationMode::referencePose || !m_presentationConfig)
        return;
    const std::string slotName = m_presentationConfig->referenceSlotName.toStdString();
    const std::string attachmentName = m_presentationConfig->referenceAttachmentName.toStdString();
    const skeletal::Slot* slot = skeleton.findSlot(slotName);
    if (!slot || slot->attachment() != skeleton.getAttachment(slot->data.index, attachmentName))
        skeleton.setAttachment(slotName, attachmentName);
    for (const QString& hidden : m_presentationConfig->hiddenSlotNames) {
        const std::string name = hidden.toStdString();
        const skeletal::Slot* hiddenSlot = skeleton.findSlot(name);
        if (hiddenSlot && hiddenSlot->attachment())
            skeleton.setAttachment(name, {});
    }
}

// Brings the skeleton to a playback time for a request, in the order the overrides and the
// facing need.
bool NativeSpineScene::pose(const NativeSpinePlayback& request, double playbackTime, float facingScaleX,
                            NativeSpinePresentationMode mode, PoseForm form, double samplingStep,
                            GridReuse* reuse)
{
    if (!m_drawable)
        return false;
    skeletal::Skeleton& skeleton = m_drawable->skeleton();
    skeletal::AnimationState& state = m_drawable->animationState();
    const skeletal::SkeletonData& data = m_resources->skeletonData();
    const bool display = form == PoseForm::display;
    const double t = playbackTime;

    const bool needsReset = !m_lastPlaybackTime || *m_lastPlaybackTime > t;
    double step = 0;
    if (needsReset) {
        const bool warm = (m_lastPlaybackTime && *m_lastPlaybackTime > t) || m_pendingReplayWarmStart;
        state.clearTracks();
        m_accessorySkins.putOn(skeleton);
        skeleton.setToSetupPose();
        if (display)
            applyPresentationOverrides(skeleton, mode);
        m_boneRotationOverrides.forgetApplied();
        // The tracks are empty now: the request is applied whole, not against the one it replaced
        // (when time ran backwards that one is still recorded and would leave every track empty).
        m_tracks.forget();
        m_tracks.apply(request, state, data);
        m_pendingReplayWarmStart = false;
        if (t > 0) {
            step = warm ? std::min(t, kWarmRestartStep) : t;
            state.update(static_cast<float>(step));
        }
    } else {
        if (m_tracks.applied() != request) {
            if (m_tracks.changesBase(request))
                skeleton.setSlotsToSetupPose();
            m_tracks.apply(request, state, data);
        }
        step = t - *m_lastPlaybackTime;
        if (step > 0)
            state.update(static_cast<float>(step));
        else
            step = 0;
    }

    if (display && reuse) {
        reuse->conditions.tracksSerial = state.tracksSerial();
        m_gridFrames.holdTo(reuse->conditions);
        // Only a round that goes on: the first pose after a reset starts from the setup pose.
        if (!needsReset)
            reuse->points = reusableGridPoints(samplingStep);
        if (reuse->points) {
            reuse->keptFrame = m_gridFrames.find(*reuse->points);
            if (reuse->keptFrame && state.applyEventsOnGrid(static_cast<float>(samplingStep))) {
                m_frameEvents.take(m_drawable->animationStateEvents());
                skeleton.update(static_cast<float>(step));
                m_lastPlaybackTime = t;
                m_skeletonBehind = true;
                m_behindSamplingStep = samplingStep;
                return true;
            }
            reuse->keptFrame.reset();
        }
    }

    state.apply(skeleton, static_cast<float>(samplingStep));
    m_frameEvents.take(m_drawable->animationStateEvents());
    finishPose(skeleton, mode, facingScaleX, display, step, needsReset);
    m_skeletonBehind = false;
    m_lastPlaybackTime = t;
    return true;
}

void NativeSpineScene::finishPose(skeletal::Skeleton& skeleton, NativeSpinePresentationMode mode,
                                  float facingScaleX, bool display, double step, bool resetPhysics)
{
    m_accessorySkins.emptySuppressedSlots(skeleton);
    if (display)
        applyPresentationOverrides(skeleton, mode);
    m_boneRotationOverrides.apply(skeleton);
    skeleton.scaleX = display ? facingScaleX : 1.0f;
    skeleton.update(static_cast<float>(step));
    const std::uint64_t worldBefore = skeleton.worldSerial();
    skeleton.updateWorldTransform(resetPhysics ? skeletal::Physics::reset : skeletal::Physics::update);
    // The runtime keeps the last world transform while nothing changed; the counter-flip mirrors
    // in place, so it belongs only to a freshly computed one.
    if (display && skeleton.worldSerial() != worldBefore)
        m_facingCounterFlip.apply(skeleton, facingScaleX);
}

// The grid points a kept frame may stand for: the pose must be a function of them and of the
// conditions alone. Physics carries motion over from frame to frame, and an override keeps its
// own record of what it added to a bone.
std::optional<NativeSpineGridPoseFrames::Points>
NativeSpineScene::reusableGridPoints(double samplingStep) const
{
    if (!(samplingStep > 0) || !m_drawable->skeleton().physicsConstraints.empty() ||
        !m_boneRotationOverrides.none())
        return std::nullopt;
    return m_drawable->animationState().gridPose(static_cast<float>(samplingStep));
}

bool NativeSpineScene::hasPendingRequests()
{
    if (m_resetRequested.load() || m_boneRotationOverrides.requestPending())
        return true;
    std::lock_guard guard(m_pendingMutex);
    return m_pendingAccessorySkins.has_value();
}

void NativeSpineScene::catchUpSkeleton()
{
    if (!m_skeletonBehind)
        return;
    m_skeletonBehind = false;
    const std::optional<NativeSpineGridPoseFrames::Conditions>& held = m_gridFrames.conditions();
    if (!held || !m_drawable)
        return;
    skeletal::Skeleton& skeleton = m_drawable->skeleton();
    skeletal::AnimationState& state = m_drawable->animationState();
    // The events of this pose went out with the frame handed out for it.
    state.setEventQueue(nullptr);
    state.apply(skeleton, static_cast<float>(m_behindSamplingStep));
    state.setEventQueue(&m_drawable->animationStateEvents());
    finishPose(skeleton, held->presentationMode, held->facingScaleX, true, 0, false);
}

std::optional<QRectF> NativeSpineScene::sampledBounds(const std::optional<QString>& animationName,
                                                      int sampleCount)
{
    clearPlaybackAfterSampling();

    const std::optional<QString> name = animationName ? animationName : m_defaultAnimationName;
    const double d = durationUnlocked(name);
    std::set<double> fractions;
    if (d > 0) {
        for (int i = 0; i < sampleCount; ++i)
            fractions.insert(static_cast<double>(i) / std::max(1, sampleCount - 1));
        fractions.insert({0.25, 0.5, 0.75});
    } else {
        fractions.insert(0.0);
    }

    const NativeSpinePlayback request = NativeSpinePlayback::single(name, true);
    NativeSpineBounds bounds;
    for (const double fraction : fractions) {
        const double t = d > 0 ? fraction * d : 0.0;
        if (!pose(request, t, 1.0f, NativeSpinePresentationMode::articulated, PoseForm::sampling))
            continue;
        const skeletal::RenderCommand* first = m_drawable->render();
        m_passes.addTo(bounds, first ? m_passes.collect(first, m_atlasPages->images) : 0);
    }
    return bounds.rect();
}

void NativeSpineScene::clearPlaybackAfterSampling()
{
    m_tracks.forget();
    m_lastPlaybackTime.reset();
    m_pendingReplayWarmStart = false;
}

void NativeSpineScene::endLoadSampling()
{
    clearPlaybackAfterSampling();
    // The clips posed to measure the figure end here unseen: the first frame shown reports only
    // its own clips' events, never the end of one nobody played.
    m_drawable->animationState().clearTracks();
    m_drawable->animationStateEvents().reset();
}

std::optional<QRectF> NativeSpineScene::sampledRenderBounds(const std::optional<QString>& animationName)
{
    const QString key =
        animationName ? *animationName : m_defaultAnimationName.value_or(QStringLiteral("__default"));
    if (const auto cached = m_sampledRenderBoundsByAnimationName.find(key);
        cached != m_sampledRenderBoundsByAnimationName.end())
        return cached->second;
    const std::optional<QRectF> sampled = sampledBounds(animationName, kSampledRenderBoundsSamples);
    clearPlaybackAfterSampling();
    if (!sampled)
        return std::nullopt;
    const QRectF grown = sampled->adjusted(-kBoundsGrowth, -kBoundsGrowth, kBoundsGrowth, kBoundsGrowth);
    m_sampledRenderBoundsByAnimationName.emplace(key, grown);
    return grown;
}

} // namespace plumora
