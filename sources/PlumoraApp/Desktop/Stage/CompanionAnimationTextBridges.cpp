#include "PlumoraApp/Desktop/Stage/CompanionAnimationTextBridges.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"

namespace plumora {

QStringList CompanionCommentaryLinesBridge::ambientReactionCandidates(CompanionReactionIntent intent) const
{
    return PlumoraAmbientCommentaryLibrary::ambientReactionCandidates(intent);
}

QStringList CompanionCommentaryLinesBridge::surpriseReactionCandidates(CompanionReactionIntent intent) const
{
    return PlumoraAmbientCommentaryLibrary::surpriseReactionCandidates(intent);
}

QStringList CompanionCommentaryLinesBridge::hopCandidates(CompanionContextCategory category) const
{
    return PlumoraAmbientCommentaryLibrary::hopCandidates(category);
}

QString CompanionNameBridge::companionName() const
{
    return m_chat.companionName();
}

} // namespace plumora
