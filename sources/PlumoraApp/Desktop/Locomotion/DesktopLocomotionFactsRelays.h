#pragma once

#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

class DesktopStageModel;

// Autonomy's gates as the locomotion holds them from its construction on. Autonomy is built from
// the locomotion: the locomotion's composition makes the relays first and hands them in, and
// autonomy's composition joins its gates for autonomy's lifetime (Joined). Until they join, and
// after they leave, each answer is the "Unset" one DesktopLocomotionPorts.h writes. Main thread.
class DesktopLocomotionAutonomyFactsRelay final : public DesktopLocomotionAutonomyFacts,
                                                  public JoinedRelay<DesktopLocomotionAutonomyFacts>
{
public:
    struct Parts
    {
        // Unjoined, its action menu, drag and flight are the hard block.
        const DesktopStageModel& stage;
    };
    explicit DesktopLocomotionAutonomyFactsRelay(const Parts& parts) : m_parts(parts) {}

    bool conversationActive() const override;
    bool ambientThoughtSpeechOnly() const override;
    bool desktopAutonomyHardBlockedIgnoringMenu() const override;
    bool desktopAutonomyBlockedByUserInteraction() const override;
    bool desktopAutonomyHardBlockedToleratingCompanionSwap() const override;
    std::optional<std::uint64_t> creatorActivitySequenceID() const override;
    int inPlaceActivityMenuToleranceDepth() const override;
    int inPlaceActivityConversationToleranceDepth() const override;
    bool hasPendingBrainLocomotion() const override;
    bool menuPresented() const override;
    bool desktopChatExpanded() const override;
    bool desktopConversationPending() const override;
    bool desktopIsListening() const override;
    bool desktopIsSpeaking() const override;

private:
    bool stageHardBlock() const;

    Parts m_parts;
};

class DesktopStagePresenceFactsRelay final : public DesktopStagePresenceFacts,
                                             public JoinedRelay<DesktopStagePresenceFacts>
{
public:
    bool companionSwapRunning() const override;
};

} // namespace plumora
