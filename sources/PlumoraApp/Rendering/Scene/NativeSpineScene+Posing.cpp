// Posing: bringing the skeleton to a playback time for a request, in the order the overrides and
// the facing need.

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"

#include <algorithm>

namespace plumora {

namespace {

constexpr double kWarmRestartStep = 1.0 / 60.0;

} // namespace

bool NativeSpineScene::pose(const NativeSpinePlayback& request, double playbackTime, float facingScaleX,
                            NativeSpinePresentationMode mode, PoseForm form)
{
    if (!m_drawable)
        return false;
    skeletal::Skeleton& skeleton = m_drawable->skeleton();
    skeletal::AnimationState& state = m_drawable->animationState();
    const bool display = form == PoseForm::display;
    const double t = playbackTime;

    const bool needsReset = !m_lastPlaybackTime || *m_lastPlaybackTime > t;
    double step = 0;
    if (needsReset) {
        const bool warm = (m_lastPlaybackTime && *m_lastPlaybackTime > t) || m_pendingReplayWarmStart;
        state.clearTracks();
        if (m_combinedAccessorySkin)
            skeleton.setSkin(m_combinedAccessorySkin.get());
        else if (m_defaultSkinName)
            skeleton.setSkin(m_defaultSkinName->toStdString());
        skeleton.setToSetupPose();
        if (display)
            applyPresentationOverrides(skeleton, mode);
        m_lastAppliedBoneRotationOffsets.clear();
        // The tracks are empty now: the request is applied whole, not against the one it replaced
        // (when time ran backwards that one is still recorded and would leave every track empty).
        m_playbackRequest.reset();
        applyPlaybackRequest(request, state);
        m_playbackRequest = request;
        m_pendingReplayWarmStart = false;
        if (t > 0) {
            step = warm ? std::min(t, kWarmRestartStep) : t;
            state.update(static_cast<float>(step));
        }
    } else {
        if (m_playbackRequest != request) {
            if (shouldResetSlotsForBaseTrackChange(m_playbackRequest, request))
                skeleton.setSlotsToSetupPose();
            applyPlaybackRequest(request, state);
            m_playbackRequest = request;
        }
        step = t - *m_lastPlaybackTime;
        if (step > 0)
            state.update(static_cast<float>(step));
        else
            step = 0;
    }

    state.apply(skeleton);
    drainEvents();
    if (display)
        applyPresentationOverrides(skeleton, mode);
    applyBoneRotationOverrides(skeleton);
    skeleton.scaleX = display ? facingScaleX : 1.0f;
    skeleton.update(static_cast<float>(step));
    const std::uint64_t worldBefore = skeleton.worldSerial();
    skeleton.updateWorldTransform(needsReset ? skeletal::Physics::reset : skeletal::Physics::update);
    // The runtime keeps the last world transform while nothing changed; the counter-flip mirrors
    // in place, so it belongs only to a freshly computed one.
    if (display && skeleton.worldSerial() != worldBefore)
        applyFacingCounterFlip(skeleton, facingScaleX);
    m_lastPlaybackTime = t;
    return true;
}

} // namespace plumora
