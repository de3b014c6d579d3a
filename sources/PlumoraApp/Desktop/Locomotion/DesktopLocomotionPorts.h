#pragma once

#include <QDateTime>

#include <cstdint>
#include <optional>

namespace plumora {

// What locomotion asks of the desktop autonomy (the roaming loop and its gates), which is built
// after it and from it: locomotion holds relays (DesktopLocomotionFactsRelays.h) that the
// autonomy composition joins once their owner exists; unjoined, the answer written beside the
// call is used.

// The autonomy's view of the user's interaction with the companion and of the routines it runs.
// Unset: no conversation, no menu panel, no chat, no creator routine, no tolerance, no pending
// request; the hard block is the stage's action menu, drag or flight.
class DesktopLocomotionAutonomyFacts
{
public:
    virtual ~DesktopLocomotionAutonomyFacts();

    // A reply is pending, the companion listens or speaks, a speech surface is active or the
    // speech player plays.
    virtual bool conversationActive() const = 0;
    // Only the ambient thought line is speaking.
    virtual bool ambientThoughtSpeechOnly() const = 0;
    // The action menu, the chat expanded without a voice composer, a drag, or a flight.
    virtual bool desktopAutonomyHardBlockedIgnoringMenu() const = 0;
    // conversationActive, the menu panel, or the hard block.
    virtual bool desktopAutonomyBlockedByUserInteraction() const = 0;
    // The menu panel while no companion swap runs, or the hard block.
    virtual bool desktopAutonomyHardBlockedToleratingCompanionSwap() const = 0;

    // The motion sequence of the creator studio's running routine, if any.
    virtual std::optional<std::uint64_t> creatorActivitySequenceID() const = 0;
    // Raised by in-place activities that may keep running under the menu panel or a conversation.
    virtual int inPlaceActivityMenuToleranceDepth() const = 0;
    virtual int inPlaceActivityConversationToleranceDepth() const = 0;
    // A locomotion request from the chat tools waits for the roaming loop.
    virtual bool hasPendingBrainLocomotion() const = 0;

    // The raw flags the wait for a cleared interaction reads.
    virtual bool menuPresented() const = 0;
    virtual bool desktopChatExpanded() const = 0;
    virtual bool desktopConversationPending() const = 0;
    virtual bool desktopIsListening() const = 0;
    virtual bool desktopIsSpeaking() const = 0;
};

// What a finished walk did, as the behaviour model counts it (`locomotionOutcomeRecorded`).
enum class DesktopLocomotionOutcome {
    // A walk or trot.
    shortStroll,
    // A run, or a walk to another display.
    freeRoam
};

// Facts of the stage presence that belong to parts not built here. Unset: no companion swap
// runs.
class DesktopStagePresenceFacts
{
public:
    virtual ~DesktopStagePresenceFacts();
    virtual bool companionSwapRunning() const = 0;
};

} // namespace plumora
