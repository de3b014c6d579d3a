#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPorts.h"
#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatTurnPorts.h"
#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourPorts.h"

namespace plumora {

class CompanionSwapChoreography;

class CompanionAmbientCommentaryGates;
class CompanionAnimationParts;
class CompanionConversationFlags;
class CompanionDriveStore;
class DesktopAutonomyController;

// What autonomy is held by that other parts own: speech input through the conversation flags;
// onboarding, gags, gift deliveries and companion swaps are not built yet and never hold it.
class DesktopAutonomyHoldsBridge final : public DesktopAutonomyHolds
{
public:
    explicit DesktopAutonomyHoldsBridge(const CompanionConversationFlags& flags) : m_flags(flags) {}
    // The companion swap, once the lifecycle part exists; unset, no swap holds the loop.
    void setSwap(const CompanionSwapChoreography* swap) { m_swap = swap; }

    bool onboardingHoldsDesktop() const override { return false; }
    bool gagEventRunning() const override { return false; }
    bool friendGiftDeliveryInProgress() const override { return false; }
    bool companionSwapRunning() const override;
    bool desktopSpeechListeningArming() const override { return false; }
    bool desktopIsListening() const override;

private:
    const CompanionConversationFlags& m_flags;
    const CompanionSwapChoreography* m_swap = nullptr;
};

// The figure's base clip and resting poses for autonomy, over the animation parts.
class DesktopAutonomyPosesBridge final : public DesktopAutonomyPoses
{
public:
    // Everything given outlives the bridge.
    DesktopAutonomyPosesBridge(CompanionAnimationParts& parts, CompanionAnimationServices services)
        : m_parts(parts), m_services(services)
    {
    }

    std::optional<QString> restingPoseExitAnimationName() const override;
    std::optional<QString> currentDesktopBaseAnimationName() const override;
    std::optional<QString> settledDesktopBaseAnimationName() const override;
    bool currentDesktopBaseIsAuthoredActivityExit() const override;
    std::optional<double> sceneDuration(const QString& animationName) const override;
    void playBaseAnimationOnce(const QString& animationName) override;

private:
    CompanionAnimationParts& m_parts;
    CompanionAnimationServices m_services;
};

// Autonomy as the animation parts and the chat turn ask it: the context category and when it
// began, the energy deficit, the creator activity; settling before a reply.
class DesktopAutonomyAnswersBridge final : public CompanionAutonomyContext, public ChatTurnAutonomy
{
public:
    DesktopAutonomyAnswersBridge(DesktopAutonomyController& autonomy, const CompanionDriveStore& drive)
        : m_autonomy(autonomy), m_drive(drive)
    {
    }

    CompanionContextCategory currentContextCategory() const override;
    std::optional<QDateTime> currentContextStartedAt() const override;
    double energyDeficit() const override;
    std::optional<std::uint64_t> creatorActivitySequenceID() const override;

    void suspendNotchPresenceIfNeeded() override;
    void settleDesktopAutonomyMovementIfNeeded() override;
    void holdDesktopRestingPoseForConversationIfNeeded() override;
    int inPlaceActivityConversationToleranceDepth() const override;
    void windDownDesktopPhasedActivityForConversationIfNeeded() override;

private:
    DesktopAutonomyController& m_autonomy;
    const CompanionDriveStore& m_drive;
};

// Autonomy as speech asks it: the notch presence, the in-place activity's menu tolerance, whether
// the current pose allows a thought, and the ambient commentary's last spoken line.
class CompanionSpeechAutonomyBridge final : public CompanionSpeechAutonomy
{
public:
    CompanionSpeechAutonomyBridge(const DesktopAutonomyController& autonomy,
                                  CompanionAmbientCommentaryGates& gates)
        : m_autonomy(autonomy), m_gates(gates)
    {
    }

    NotchPresenceState notchPresenceState() const override;
    int inPlaceActivityMenuToleranceDepth() const override;
    bool ambientDesktopThoughtSpeechAllowedForCurrentPlayback() const override;
    void setLastAmbientSpeechAt(const QDateTime& at) override;

private:
    const DesktopAutonomyController& m_autonomy;
    CompanionAmbientCommentaryGates& m_gates;
};

// Start-up's desktop steps: the Dock, context, roaming and the render clock through autonomy,
// and the drive's last write at quit.
class DesktopBootstrapBridge final : public BootstrapDesktop
{
public:
    DesktopBootstrapBridge(DesktopAutonomyController& autonomy, CompanionDriveStore& drive)
        : m_autonomy(autonomy), m_drive(drive)
    {
    }

    void refreshDockPlatformGeometry() override;
    void startContextMonitoring() override;
    void startBrowserAwarenessMonitoring() override;
    void startDesktopRoaming() override;
    void startNotchPresenceLoop() override;
    void startSpatialCatalog() override {}
    void startRenderClock() override;
    QCoro::Task<> refreshContext(bool interactive) override;
    void persistDriveIfNeeded(bool force, const QDateTime& now) override;

private:
    DesktopAutonomyController& m_autonomy;
    CompanionDriveStore& m_drive;
};

} // namespace plumora
