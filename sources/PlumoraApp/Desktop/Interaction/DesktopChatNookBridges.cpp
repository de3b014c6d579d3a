#include "PlumoraApp/Desktop/Interaction/DesktopChatNookBridges.h"

#include "PlumoraApp/Chat/ChatTextCharacters.h"
#include "PlumoraApp/Chat/DesktopChatComposerPorts.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatNookLook.h"
#include "PlumoraApp/Chat/DesktopChatNookModel.h"
#include "PlumoraApp/Chat/DesktopChatRouter.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Stage/BubbleTextLayoutMeasurer.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"

namespace plumora {

namespace {
// The bubble over the head shows the start of a reply, never more than fits on a screen; the
// transcript keeps the whole of it.
constexpr qsizetype replyPreviewBubbleCharacters = 480;
} // namespace

BubbleTextMeasurer desktopChatTranscriptMeasurer()
{
    return BubbleTextLayoutMeasurer::shared(std::make_shared<const BubbleTextLayoutMeasurer>(
        DesktopChatNookLook::bubbleBaseFont(), DesktopChatNookLook::bubbleLetterSpacing,
        DesktopChatNookLook::bubbleLineSpacing));
}

DesktopChatNookBridge::DesktopChatNookBridge(Parts parts, QObject* parent)
    : DesktopChatNookNeighbour(parent), m_parts(parts)
{
    connect(&parts.turn.toolActivity(), &DesktopChatToolActivity::activityChanged, this,
            &DesktopChatNookNeighbour::changed);
}

QList<DesktopChatBubble> DesktopChatNookBridge::visibleBubbles() const
{
    return m_parts.router.desktopChatVisibleBubbles();
}

QList<std::pair<QString, QString>> DesktopChatNookBridge::targetChoices() const
{
    QList<std::pair<QString, QString>> choices;
    for (const DesktopChatTarget& target : m_parts.router.availableDesktopChatTargets())
        choices.append({target.id(), m_parts.router.desktopChatTitle(target)});
    return choices;
}

void DesktopChatNookBridge::chooseTarget(const QString& targetID)
{
    for (const DesktopChatTarget& target : m_parts.router.availableDesktopChatTargets())
        if (target.id() == targetID) {
            m_parts.router.switchDesktopChatTarget(target);
            return;
        }
}

QString DesktopChatNookBridge::title() const
{
    return m_parts.router.desktopChatTitle(m_parts.router.desktopChatTarget());
}

std::optional<QString> DesktopChatNookBridge::chatToolActivity() const
{
    return m_parts.turn.toolActivity().activity();
}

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
    connect(&parts.turn.toolActivity(), &DesktopChatToolActivity::activityChanged, this,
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
    facts.headBubbleWorkingLine = m_parts.turn.toolActivity().activity();
    m_parts.stage.setFacts(facts);
}

} // namespace plumora
