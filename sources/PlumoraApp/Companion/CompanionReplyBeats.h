#pragma once

#include "PlumoraCompanionKit/Semantics/CompanionConversationState.h"

#include <QString>

namespace plumora {

// The conversation beats a chat reply plays on the figure: the thinking pose while the user
// waits and its end, the talking beat of a reply shown without audio, and whether another
// feature holds the figure's base; the conversation beats implement it. Main thread.
class CompanionReplyBeats
{
public:
    virtual ~CompanionReplyBeats() = default;
    // The thinking pose of a reply that keeps the user waiting: the overlay beat, or the pack's
    // thinking clip once, unless another feature owns the figure or it sits in a pose it must
    // first leave.
    virtual void playDeferredThinkingAnimation() = 0;
    // Ends the thinking overlay beat, only while it is the one playing.
    virtual void stopThinkingConversationBeat() = 0;
    // The reply's talking beat and an audio-less mouth over the estimated speaking time, then the
    // pose is settled; `staged` for a staged line rather than the desktop conversation. False
    // when neither the beat nor the mouth started.
    virtual bool startSilentDesktopConversationTalkingBeat(const QString& response,
                                                           CompanionConversationState state, bool staged) = 0;
    // A desktop gag owns the base while it performs (the phone call while it is on the line).
    virtual bool conversationBaseIsExternallyOwned() const = 0;
};

} // namespace plumora
