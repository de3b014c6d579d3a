#pragma once

// The six states the figure shows while the user and the companion talk: it listens, it
// thinks, or it talks in one of four moods.

#include "PlumoraAppSupport/TextEnum.h"

#include <QString>

namespace plumora {

enum class CompanionConversationState {
    listening,
    thinking,
    talkingHappy,
    talkingNeutral,
    talkingSad,
    talkingAngry
};
PLUMORA_JSON_TEXT_ENUM(CompanionConversationState, {CompanionConversationState::listening, "listening"},
                       {CompanionConversationState::thinking, "thinking"},
                       {CompanionConversationState::talkingHappy, "talkingHappy"},
                       {CompanionConversationState::talkingNeutral, "talkingNeutral"},
                       {CompanionConversationState::talkingSad, "talkingSad"},
                       {CompanionConversationState::talkingAngry, "talkingAngry"})

namespace CompanionConversationStates {

// The emote word every playback of the state carries ("listen", "think", "happy", "speak",
// "sad", "angry").
QString conversationEmote(CompanionConversationState state);
// The talking state of a chat exchange: the mood of the intent the user's words show, else the
// reply's, else the playful one; the user's words win.
CompanionConversationState conversationTalkingState(const QString& userMessage,
                                                    const QString& companionResponse);

} // namespace CompanionConversationStates

} // namespace plumora
