#pragma once

#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Placement/PlacementPorts.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/ShellHosts/ScreensaverRestHandler.h"
#include "PlumoraApp/Social/Community/CommunityChatPorts.h"

namespace plumora {

class CommunityChatController;
class CompanionAmbientCommentaryGates;
class CompanionRemoval;
class CompanionSpeechStateModel;
class CompanionSwapChoreography;
class DesktopChatModel;
class DesktopContextMonitor;

// The autonomy controller's notch presence and rests as the parts around them ask: the moves
// between desktop and notch and their beats (with the ambient commentary gates), the companion
// swap and sign-out (CompanionNotchPresenceBridge), the community chat's mentions, the rest's cycles and the
// shell's screensaver observer. Main thread.
class NotchPresenceBridge final : public NotchPresenceControl,
                                  public CommunityChatNotch,
                                  public CompanionRestCycles,
                                  public ScreensaverRestHandler
{
public:
    struct Parts
    {
        DesktopAutonomyController& autonomy;
        CompanionAmbientCommentaryGates& commentary;
        const CompanionSpeechStateModel& speech;
        DesktopChatModel& chat;
        // Null: no cue, the unknown category.
        const DesktopContextMonitor* context = nullptr;
        // The rest's wake owes a greeting the loop gives through the placement's beats.
        CompanionRestController* rest = nullptr;
        PlacementModel* placement = nullptr;
    };
    // All outlive the bridge.
    explicit NotchPresenceBridge(const Parts& parts) : m_parts(parts) {}

    // NotchPresenceControl
    NotchPresenceState notchPresenceState() const override;
    NotchShoulder notchInteractionShoulder() const override;
    QDateTime notchPresenceTransitionStartedAt() const override;
    std::optional<QString> notchPresenceMessage() const override;
    void setNotchPresence(NotchPresenceState state, bool syncPlayback) override;
    void startNotchPresenceLoop() override;
    std::optional<QString> contextCue(const ContextSnapshot& context) const override;
    CompanionContextCategory currentContextCategory() const override;
    std::pair<double, double> notchQuietGapRange(CompanionTalkativenessLevel level,
                                                 CompanionContextCategory category) const override;
    std::optional<QString> resolvedAmbientCommentary(const std::optional<QString>& line,
                                                     NotchCommentaryKind kind) override;
    bool shouldSpeakAmbientCommentary(const std::optional<QString>& line,
                                      NotchCommentaryKind kind) const override;
    bool canStartAmbientNotchSpeech(const std::optional<QString>& line) const override;

    // CommunityChatNotch
    void setNotchPresenceSpeaking(const QString& message) override;
    void setNotchPresenceCrown() override;
    bool notchIsSpeaking() const override;
    void queueNotchPhrase(const QString& phrase) override;

    // CompanionRestCycles
    void clearNotchSleepCommentaryCycle() override;
    void clearDesktopSleepCommentaryCycle() override;
    void cancelScreensaverTasks() override;

    // ScreensaverRestHandler
    QCoro::Task<> handleScreensaverActivated() override;
    QCoro::Task<> handleScreensaverDeactivated() override;

private:
    Parts m_parts;
};

// The notch presence as the companion swap and the sign-out set it.
class CompanionNotchPresenceBridge final : public CompanionNotchPresence
{
public:
    explicit CompanionNotchPresenceBridge(DesktopAutonomyController& autonomy) : m_autonomy(autonomy) {}

    CompanionNotchPresenceState notchPresenceState() const override;
    void setNotchPresence(CompanionNotchPresenceState state, const std::optional<QString>& message,
                          bool syncPlayback, bool preserveShoulder, bool restartTransition) override;

private:
    DesktopAutonomyController& m_autonomy;
};

// Hands the notch presence and the rests to the parts that ask for them, and autonomy the parts
// they drive.
struct NotchPresenceWiring
{
    DesktopAutonomyController& autonomy;
    NotchPresenceBridge& bridge;
    CompanionNotchPresenceBridge& companionPresence;
    PlacementModel& placement;
    CompanionRestController& rest;
    CommunityChatController& community;
    CompanionSwapChoreography& swap;
    CompanionRemoval& removal;
    DesktopAutonomyController::NotchRestParts parts;
};
void wireNotchPresence(const NotchPresenceWiring& wiring);

} // namespace plumora
