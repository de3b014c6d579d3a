#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"

#include <QString>

namespace plumora {

// The reaction a finished chat reply is said over; the reaction playbacks implement it. Main
// thread.
class CompanionChatReactionChoice
{
public:
    virtual ~CompanionChatReactionChoice() = default;
    // The reaction to what the user wrote, else to the reply, else a playful one.
    virtual CompanionAnimationPlayback chatReactionPlayback(const QString& userMessage,
                                                            const QString& companionResponse) const = 0;
};

} // namespace plumora
