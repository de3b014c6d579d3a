#include "ComposerTestWorld.h"

namespace plumora::testing {

ComposerTestWorld::ComposerTestWorld(VirtualClock& clock) : clock(clock)
{
    chat = std::make_unique<QuietDesktopChatModel>(clock, *defaults, *this, nullptr);
    router = std::make_unique<DesktopChatRouter>(DesktopChatRoutingPorts{*this, *this, *this, *this});
}

ComposerTestWorld::~ComposerTestWorld()
{
    composer.reset();
}

void ComposerTestWorld::build(bool withInteraction)
{
    composer = std::make_unique<DesktopChatComposerModel>(DesktopChatComposerParts{.clock = clock,
                                                                                   .chat = *chat,
                                                                                   .router = *router,
                                                                                   .companion = *this,
                                                                                   .community = *this,
                                                                                   .friends = *this});
    composer->setOverlayHost(&overlay);
    composer->setChatAttachmentsEnabled(attachmentsEnabled);
    if (withInteraction)
        composer->setInteraction(this);
}

QList<DesktopChatAttachment> ComposerTestWorld::desktopChatAttachments() const
{
    const auto& attachments = chat->desktopChatAttachments();
    return QList<DesktopChatAttachment>(attachments.begin(), attachments.end());
}

void ComposerTestWorld::setDesktopChatAttachments(const QList<DesktopChatAttachment>& attachments)
{
    chat->setDesktopChatAttachments({attachments.begin(), attachments.end()});
}

QCoro::Task<> ComposerTestWorld::submitDesktopChat()
{
    // What the chat turn does with the draft: takes it and the attachments.
    log.append("companion submit: " + chat->desktopChatDraft());
    chat->setDesktopChatDraft(QString());
    chat->clearDesktopChatAttachments();
    co_return;
}

void ComposerTestWorld::sendFriendMessage(const QString& text, const QString& friendID)
{
    log.append("friend " + friendID + ": " + text);
    friendDraft.clear();
}

QCoro::Task<> ComposerTestWorld::submitCommunityChatMessage()
{
    log.append("community: " + communityDraft);
    communityDraft.clear();
    co_return;
}

QCoro::Task<> ComposerTestWorld::toggleSpeechInput()
{
    log.append(QStringLiteral("toggle speech input"));
    continuousListening = !continuousListening;
    co_return;
}

} // namespace plumora::testing
