#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Stage/DesktopCursorAttentionPose.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace plumora {

class DesktopChatModel;

// What the companion's animation parts ask of the parts around the figure that live above this
// library. The animation parts reach each through its relay (`CompanionAnimationRelays.h`), which
// the composition that builds the owner joins; while none is joined, each question gets the answer
// written beside it.

// The desktop figure: its motion flags and marks (the desktop stage), its locomotion and the
// autonomy's routine guard. Unjoined: the figure counts as absent, so nothing that needs it runs.
class CompanionDesktopFigure
{
public:
    virtual ~CompanionDesktopFigure();
    // The desktop has its figure to act for; false where there is none, so nothing needing it runs.
    virtual bool isPresent() const = 0;
    virtual bool isDragging() const = 0;
    virtual bool isAirborne() const = 0;
    virtual bool isWalking() const = 0;
    virtual bool isTurning() const = 0;
    // A timed motion along the stage floor is in progress.
    virtual bool hasMotionSegment() const = 0;
    // The stage presence is onstage (neither entering nor offstage).
    virtual bool isOnstage() const = 0;
    // The browser-awareness policy lets the overlay show the companion normally.
    virtual bool browserAllowsOverlay() const = 0;
    // The window edge or platform the figure is perched on.
    virtual std::optional<QString> activePerchPlatformID() const = 0;

    // When the running response animation may end; none for the distant past.
    virtual std::optional<QDateTime> responseAnimationExpiresAt() const = 0;
    virtual void setResponseAnimationExpiresAt(const std::optional<QDateTime>& at) = 0;
    // Autonomy starts nothing before this; none for the distant past.
    virtual std::optional<QDateTime> interactionHoldUntil() const = 0;
    virtual void setInteractionHoldUntil(const QDateTime& until) = 0;
    virtual void setPresenceMessage(const std::optional<QString>& message) = 0;
    // No pose toward the pointer, none staged, and no response animation pending.
    virtual void clearCursorAttention() = 0;

    virtual std::uint64_t motionSequenceID() const = 0;
    // Takes the next motion sequence; every routine holding an older one stops.
    virtual std::uint64_t beginMotionSequence() = 0;
    // Freezes the figure where its running motion has it now.
    virtual void holdDesktopPosition() = 0;
    virtual void restoreDesktopIdlePose(bool clearPresence, bool preferFullBody) = 0;
    // False once the routine's sequence is stale, the companion left the desktop or autonomy is
    // blocked (the caller's task cancellation is checked by the caller).
    virtual bool canContinueAutonomousDesktopRoutine(std::uint64_t sequenceID, bool allowAirborne,
                                                     bool allowDuringConversation) const = 0;
};

// What autonomy knows of the user's context and the companion's needs. Unjoined: an unknown
// context entered now, no energy deficit, no creator activity.
class CompanionAutonomyContext
{
public:
    virtual ~CompanionAutonomyContext();
    virtual CompanionContextCategory currentContextCategory() const = 0;
    // When the current front context began; none without one.
    virtual std::optional<QDateTime> currentContextStartedAt() const = 0;
    // 0 to 100.
    virtual double energyDeficit() const = 0;
    // Present while an activity the creator studio started runs.
    virtual std::optional<std::uint64_t> creatorActivitySequenceID() const = 0;
};

// Where a spoken line shows.
enum class CompanionSpeechSurface { desktopConversation, desktopStagedLine, desktopThought, notchPresence };

// The speech the companion is giving (the speech part). Unjoined: nothing is spoken, and an
// audio-less lip sync never starts.
class CompanionSpeechActivity
{
public:
    virtual ~CompanionSpeechActivity();
    // The mouth clip shown now; empty when none.
    virtual QString activeSpeechMouthAnimationName() const = 0;
    virtual std::optional<CompanionSpeechSurface> activeSpeechSurface() const = 0;
    // Starts a speech without audio whose mouth follows `text` over `fallbackBase` (when no
    // conversation beat lends its base); false when the pack has no mouths for it.
    virtual bool startSilentConversationLipSync(const QString& text,
                                                const CompanionAnimationPlayback& fallbackBase,
                                                CompanionSpeechSurface surface) = 0;
    virtual void endSilentConversationSpeechIfActive() = 0;
};

// The desktop moments the orchestration shows for a context. Unjoined: none.
class CompanionContextualMoments
{
public:
    virtual ~CompanionContextualMoments();
    // The playback of the desktop moment for the context (for music: the pack's dance or a
    // music-mood response); none when there is no such moment.
    virtual std::optional<CompanionAnimationPlayback>
    contextualDesktopMomentPlayback(CompanionContextCategory category) = 0;
};

} // namespace plumora
