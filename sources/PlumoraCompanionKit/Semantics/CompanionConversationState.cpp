#include "PlumoraCompanionKit/Semantics/CompanionConversationState.h"

#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"

namespace plumora::CompanionConversationStates {

QString conversationEmote(CompanionConversationState state)
{
    switch (state) {
    case CompanionConversationState::listening:
        return QStringLiteral("listen");
    case CompanionConversationState::thinking:
        return QStringLiteral("think");
    case CompanionConversationState::talkingHappy:
        return QStringLiteral("happy");
    case CompanionConversationState::talkingNeutral:
        return QStringLiteral("speak");
    case CompanionConversationState::talkingSad:
        return QStringLiteral("sad");
    case CompanionConversationState::talkingAngry:
        return QStringLiteral("angry");
    }
    return QStringLiteral("speak");
}

CompanionConversationState conversationTalkingState(const QString& userMessage,
                                                    const QString& companionResponse)
{
    auto intent = CompanionReactionCatalog::inferredIntent(userMessage);
    if (!intent)
        intent = CompanionReactionCatalog::inferredIntent(companionResponse);
    switch (
        CompanionReactionCatalog::definition(intent.value_or(CompanionReactionIntent::playful)).overlayMood) {
    case CompanionOverlayMood::normal:
        return CompanionConversationState::talkingNeutral;
    case CompanionOverlayMood::happy:
        return CompanionConversationState::talkingHappy;
    case CompanionOverlayMood::sad:
        return CompanionConversationState::talkingSad;
    case CompanionOverlayMood::angry:
        return CompanionConversationState::talkingAngry;
    }
    return CompanionConversationState::talkingNeutral;
}

} // namespace plumora::CompanionConversationStates
