#pragma once

#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"

namespace plumora {

class CompanionAmbientCommentaryGates;
class CompanionDriveStore;
class DesktopAutonomyController;
class DesktopLocomotionController;
class DesktopSnapPerchController;
class DesktopStageModel;

// Autonomy as the desktop stage asks it: the user's spot, the landing lines through the ambient
// commentary gates, the context, the Dock as the locomotion part measured it, the quiet perch
// pose and the sleep presence.
class DesktopStageAutonomyBridge final : public DesktopAutonomy
{
public:
    // All outlive the bridge. It becomes the stage's autonomy neighbour and leaves it again when
    // it goes, so a part torn down after it never calls into it.
    DesktopStageAutonomyBridge(DesktopStageModel& stage, DesktopAutonomyController& autonomy,
                               DesktopLocomotionController& locomotion,
                               CompanionAmbientCommentaryGates& commentary);
    ~DesktopStageAutonomyBridge() override;
    DesktopStageAutonomyBridge(const DesktopStageAutonomyBridge&) = delete;
    DesktopStageAutonomyBridge& operator=(const DesktopStageAutonomyBridge&) = delete;
    // Either may stay null (see the ports above).

    void setUserHotspotProgress(double progress) override;
    QStringList landingReactionCandidates(DesktopLandingResponseContext context) const override;
    std::optional<QString> resolvedLandingCommentary(const std::optional<QString>& line) override;
    bool allowsAmbientSpeech(const QString& line) const override;
    void applyDesktopSleepCommentaryCycle() override;
    void applyNotchSleepPresence(bool syncPlayback) override;
    CompanionAnimationPlayback quietPerchPlayback() const override;
    CompanionContextCategory currentContextCategory() const override;
    void showNotchPresenceCrown() override;
    std::optional<DockPlatformGeometry> desktopDockPlatform() const override;
    void refreshDockPlatformGeometry() override;

private:
    DesktopStageModel& m_stage;
    DesktopAutonomyController& m_autonomy;
    DesktopLocomotionController& m_locomotion;
    CompanionAmbientCommentaryGates& m_commentary;
};

} // namespace plumora
