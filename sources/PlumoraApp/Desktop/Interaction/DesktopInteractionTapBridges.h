#pragma once

#include "PlumoraApp/Desktop/Interaction/DesktopTapPorts.h"

namespace plumora {

class AccessModel;
class AccessibilitySettings;
class AccountModel;
class AppSettingsModel;
class CompanionAnimationParts;
class CompanionSceneModel;
class CompanionVoiceOutputControl;
class DesktopLocomotionController;
class DesktopResponseController;
class MenuRoutingModel;
class PlacementModel;

// The clicks', the action menu's and the poke reactions' ports over the hub's parts: placement,
// locomotion, the menu, access, the responses, the animation activities, the desktop's
// accessibility settings, the voice output and the account. The camera has no part yet, so its
// button opens nothing.
class DesktopTapStageBridge final : public DesktopTapStage, public PokeSpamStage, public DesktopRadialActions
{
public:
    struct Parts
    {
        PlacementModel& placement;
        DesktopLocomotionController& locomotion;
        MenuRoutingModel& menu;
        AccessModel& access;
        DesktopResponseController& responses;
        CompanionAnimationParts& animation;
        CompanionSceneModel& scene;
        CompanionVoiceOutputControl& voiceOutput;
        AppSettingsModel& settings;
        AccountModel& account;
        // May be null: motion is never reduced then.
        AccessibilitySettings* accessibility = nullptr;
    };
    explicit DesktopTapStageBridge(Parts parts) : m_parts(parts) {}

    // DesktopTapStage
    bool placementTransitionActive() const override;
    void togglePlacement() override;
    void revealDesktopFromNotch() override;
    void pauseDesktopMovement(bool showPresence, bool preserveGroundedPose, bool refreshIdleVariant) override;
    void holdDesktopPosition() override;
    void restoreDesktopIdlePose(bool clearPresence, bool preferFullBody) override;
    bool preservesGroundedDesktopPoseWhilePaused() const override;
    bool currentBaseIsOneShotIdle() const override;
    void showHomeMenuTab() override;
    std::optional<QString> appAccessBlockedMessage() const override;

    // PokeSpamStage
    Pose desktopSettledPose() const override;
    bool reduceMotion() const override;
    void triggerDesktopResponse(const CompanionAnimationPlayback& playback, const QString& status,
                                const std::optional<QString>& presenceMessage, double holdSeconds,
                                bool dismissMenu) override;
    void queueDesktopThoughtSpeech(const QString& line) override;
    void beginDesktopWalk(const DesktopTravelPlan& plan) override;
    void completeDesktopWalk(double progress) override;
    std::optional<QString> phasedActivityExitAnimationName() const override;

    // DesktopRadialActions
    void openDesktopCameraCapture() override {}
    void toggleDesktopAudioMuted() override;
    bool desktopAudioMuted() const override;
    void openProfileEditorFromDesktop() override;

private:
    Parts m_parts;
};

} // namespace plumora
