#pragma once

#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionPorts.h"

#include <QDateTime>

#include <cstdint>
#include <optional>

namespace plumora {

class CompanionConversationComposite;
class CompanionSceneModel;
class CompanionSpeechPlaybackController;
class CompanionSpeechStateModel;
class CompanionSwapChoreography;
class DesktopChatModel;
class DesktopStageModel;
class MenuPanelPresence;
class TaskContext;
struct DesktopAutonomyCollaborators;

// The gates that say when something else owns the figure (a conversation, the menu, a drag, a
// special event, a creator-studio run), and the runs of autonomy's own that hold it still. Each
// gate reads the live state, so a routine asks again after every await. They are what locomotion
// asks of autonomy. Main thread.
class DesktopAutonomyGates : public DesktopStagePresenceFacts, public DesktopLocomotionAutonomyFacts
{
public:
    // All outlive the gates.
    struct Parts
    {
        DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        const DesktopChatModel& chat;
        const CompanionSpeechStateModel& speech;
        const MenuPanelPresence& menu;
        const DesktopAutonomyCollaborators& collaborators;
        // A companion swap runs.
        const CompanionSwapChoreography& swap;
        // The conversation composite a settled move refreshes.
        CompanionConversationComposite& conversationComposite;
        // Null: no reply audio plays.
        const CompanionSpeechPlaybackController* speechPlayback = nullptr;
    };
    explicit DesktopAutonomyGates(const Parts& parts) : m_parts(parts) {}

    bool conversationActive() const override;
    bool ambientThoughtSpeechOnly() const override;
    bool desktopChatComposerIsVoiceDriven() const;
    bool desktopAutonomyHardBlockedIgnoringMenu() const override;
    bool desktopAutonomyBlockedByUserInteraction() const override;
    bool desktopAutonomyHardBlockedToleratingCompanionSwap() const override;
    bool shouldSuspendNotchPresenceLoop() const;
    bool shouldSuspendDesktopAutonomy(bool ignoringMenu) const
    {
        return desktopAutonomySuspension(ignoringMenu) != nullptr;
    }
    // What suspends the desktop's autonomy, in words for the log; null when nothing does.
    const char* desktopAutonomySuspension(bool ignoringMenu) const;
    // Whether a routine started under `sequenceID` may still put the figure into its closing pose
    // (false once `context` is cancelled).
    bool canSettleDesktopRoutineEndPose(std::uint64_t sequenceID, const TaskContext* context = nullptr) const;
    // Freezes an autonomous move a gate has closed on, leaving the figure idle where it stands.
    void settleDesktopAutonomyMovementIfNeeded();
    // The user's hold: autonomy starts nothing before `until`. Only ever extends the hold.
    void extendDesktopInteractionHold(const QDateTime& until);

    bool isListening() const;
    // The raw flags and the tools' pending move, as locomotion's wait for a cleared interaction
    // reads them.
    bool hasPendingBrainLocomotion() const override;
    bool menuPresented() const override;
    bool desktopChatExpanded() const override;
    bool desktopConversationPending() const override;
    bool desktopIsListening() const override { return isListening(); }
    bool desktopIsSpeaking() const override;
    // A figure beyond an edge while a swap runs stays there for the swap to bring in.
    bool companionSwapRunning() const override;
    // Browser awareness hides the companion on sensitive content (the context monitor says).
    bool browserAwarenessSuppressesCompanion() const;

    // Special events that hold autonomy while they run.
    bool sirenSpecialEventIsActive() const { return m_sirenActive; }
    void setSirenSpecialEventIsActive(bool active) { m_sirenActive = active; }
    bool vacuumSpecialEventIsActive() const { return m_vacuumActive; }
    void setVacuumSpecialEventIsActive(bool active) { m_vacuumActive = active; }
    // The motion sequence a creator-studio activity runs under; none while none runs.
    std::optional<std::uint64_t> creatorActivitySequenceID() const override { return m_creatorSequenceID; }
    void setCreatorActivitySequenceID(std::optional<std::uint64_t> id) { m_creatorSequenceID = id; }
    // A creator-studio activity owns the figure's current motion.
    bool creatorRunOwnsMotion() const;

    // In-place activities that tolerate an open menu panel or a conversation, counted while they
    // run (locomotion lets such a routine go on).
    int inPlaceActivityMenuToleranceDepth() const override { return m_menuToleranceDepth; }
    void adjustInPlaceActivityMenuToleranceDepth(int delta);
    int inPlaceActivityConversationToleranceDepth() const override { return m_conversationToleranceDepth; }
    void adjustInPlaceActivityConversationToleranceDepth(int delta);

private:
    bool audioPlayerPlays() const;

    Parts m_parts;
    bool m_sirenActive = false;
    bool m_vacuumActive = false;
    std::optional<std::uint64_t> m_creatorSequenceID;
    int m_menuToleranceDepth = 0;
    int m_conversationToleranceDepth = 0;
};

} // namespace plumora
