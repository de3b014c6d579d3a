#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraCompanionKit/Semantics/CompanionConversationState.h"

#include <QString>

#include <functional>
#include <optional>

namespace plumora {

// On a turn spoken without the composer, the first sentence of the reply is spoken while the
// rest still streams. The rest must wait for that first clip to end, and may arrive before or
// after it does; whichever comes second hands the rest over, exactly once. One per reply.
// Main thread.
class EarlySpeechCoordinator
{
public:
    struct RemainderPayload
    {
        // The reply after its first sentence, trimmed; never empty.
        QString text;
        CompanionAnimationPlayback basePlayback;
        CompanionConversationState conversationState = CompanionConversationState::talkingNeutral;
        // The reply's completion, once the rest has played or could not be spoken.
        std::function<void()> onFinished;
    };

    // Set while a first clip is being started or plays.
    bool hasStartedFirstClip = false;
    // The reply's completion, parked while the first clip plays and nothing is left to say.
    std::function<void()> pendingFinish;

    // The first clip ended: runs a parked completion, and returns the rest when it already
    // arrived and was not handed out.
    std::optional<RemainderPayload> firstClipFinished();
    // The rest of the reply, or none when nothing is left to say. True when the caller speaks
    // the payload (or, for none, finishes the reply) now; false while the first clip plays.
    bool submitRemainder(std::optional<RemainderPayload> remainder);

    bool firstClipDone() const { return m_firstClipDone; }

private:
    bool m_firstClipDone = false;
    bool m_remainderSubmitted = false;
    std::optional<RemainderPayload> m_remainder;
    bool m_spoken = false;
};

} // namespace plumora
