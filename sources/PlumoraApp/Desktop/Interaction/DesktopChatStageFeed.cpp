#include "PlumoraApp/Desktop/Interaction/DesktopChatStageFeed.h"

#include "PlumoraApp/Chat/ChatTextCharacters.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatNookModel.h"
#include "PlumoraApp/Chat/DesktopChatRunningTool.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"

namespace plumora {

namespace {
// The bubble over the head shows the start of a reply, never more than fits on a screen; the
// transcript keeps the whole of it.
constexpr qsizetype replyPreviewBubbleCharacters = 480;
} // namespace

DesktopChatStageFeed::DesktopChatStageFeed(Parts parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    const DesktopChatModel& chat = parts.chat;
    const DesktopChatNookModel& nook = parts.nook;
    connect(&chat, &DesktopChatModel::desktopChatExpandedChanged, this, &DesktopChatStageFeed::refresh);
    connect(&chat, &DesktopChatModel::desktopConversationPendingChanged, this,
            &DesktopChatStageFeed::refresh);
    connect(&chat, &DesktopChatModel::desktopReplyPreviewMessageChanged, this,
            &DesktopChatStageFeed::refresh);
    connect(&nook, &DesktopChatNookModel::combinedDesktopChatOffsetChanged, this,
            &DesktopChatStageFeed::refresh);
    connect(&nook, &DesktopChatNookModel::frameChanged, this, &DesktopChatStageFeed::refresh);
    connect(&nook, &DesktopChatNookModel::shownChanged, this, &DesktopChatStageFeed::refresh);
    connect(&parts.runningTool, &DesktopChatRunningTool::activityChanged, this,
            &DesktopChatStageFeed::refresh);
    refresh();
}

void DesktopChatStageFeed::refresh()
{
    DesktopStageFacts facts = m_parts.stage.facts();
    facts.composer = {.open = m_parts.chat.desktopChatExpanded(),
                      .dragOffset = m_parts.nook.combinedDesktopChatOffset(),
                      .nookHeight = m_parts.nook.shown() ? m_parts.nook.nookHeight() : 0,
                      .beingDragged = !m_parts.nook.chatDragTranslation().isNull() ||
                                      m_parts.nook.nookHeightDragTranslation() != 0};
    facts.headBubbleAwaitsReply = m_parts.chat.desktopConversationPending();
    if (const std::optional<QString>& preview = m_parts.chat.desktopReplyPreviewMessage())
        facts.headBubbleReplyLine = ChatTextCharacters::leading(*preview, replyPreviewBubbleCharacters);
    else
        facts.headBubbleReplyLine.reset();
    facts.headBubbleWorkingLine = m_parts.runningTool.activity();
    m_parts.stage.setFacts(facts);
}

} // namespace plumora
