#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPorts.h"

namespace plumora {

class DesktopChatModel;

// The ambient commentary's authored pools, as the animation parts draw their moment lines.
class CompanionCommentaryLinesBridge final : public CompanionCommentaryLines
{
public:
    QStringList ambientReactionCandidates(CompanionReactionIntent intent) const override;
    QStringList surpriseReactionCandidates(CompanionReactionIntent intent) const override;
    QStringList hopCandidates(CompanionContextCategory category) const override;
};

// The name the signed-in user gave the companion, as the desktop chat keeps it.
class CompanionNameBridge final : public CompanionNameSource
{
public:
    // `chat` outlives the adapter.
    explicit CompanionNameBridge(const DesktopChatModel& chat) : m_chat(chat) {}

    QString companionName() const override;

private:
    const DesktopChatModel& m_chat;
};

} // namespace plumora
