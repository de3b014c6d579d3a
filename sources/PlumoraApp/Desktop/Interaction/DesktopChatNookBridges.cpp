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
#include "PlumoraAppSupport/Clock.h"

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

DesktopChatNookBridge::DesktopChatNookBridge(DesktopChatRouter& router, DesktopChatTurnController& turn,
                                             Clock& clock, QObject* parent)
    : DesktopChatNookNeighbour(parent), m_router(router), m_turn(turn), m_clock(clock)
{
    connect(&turn.toolActivity(), &DesktopChatToolActivity::activityChanged, this,
            &DesktopChatNookNeighbour::changed);
}

QList<DesktopChatBubble> DesktopChatNookBridge::visibleBubbles() const
{
    return m_router.desktopChatVisibleBubbles();
}

QList<std::pair<QString, QString>> DesktopChatNookBridge::targetChoices() const
{
    QList<std::pair<QString, QString>> choices;
    for (const DesktopChatTarget& target : m_router.availableDesktopChatTargets())
        choices.append({target.id(), m_router.desktopChatTitle(target)});
    return choices;
}

void DesktopChatNookBridge::chooseTarget(const QString& targetID)
{
    for (const DesktopChatTarget& target : m_router.availableDesktopChatTargets())
        if (target.id() == targetID) {
            m_router.switchDesktopChatTarget(target);
            return;
        }
}

QString DesktopChatNookBridge::title() const
{
    return m_router.desktopChatTitle(m_router.desktopChatTarget());
}

std::optional<QString> DesktopChatNookBridge::chatToolActivity() const
{
    return m_turn.toolActivity().activity();
}

DesktopChatStageFeed::DesktopChatStageFeed(DesktopChatModel& chat, DesktopChatNookModel& nook,
                                           DesktopChatTurnController& turn, DesktopCompanionStageState& stage,
                                           QObject* parent)
    : QObject(parent), m_chat(chat), m_nook(nook), m_turn(turn), m_stage(stage)
{
    connect(&chat, &DesktopChatModel::desktopChatExpandedChanged, this, &DesktopChatStageFeed::refresh);
    connect(&chat, &DesktopChatModel::desktopConversationPendingChanged, this,
            &DesktopChatStageFeed::refresh);
    connect(&chat, &DesktopChatModel::desktopReplyPreviewMessageChanged, this,
            &DesktopChatStageFeed::refresh);
    connect(&nook, &DesktopChatNookModel::combinedDesktopChatOffsetChanged, this,
            &DesktopChatStageFeed::refresh);
    connect(&nook, &DesktopChatNookModel::frameChanged, this, &DesktopChatStageFeed::refresh);
    connect(&nook, &DesktopChatNookModel::shownChanged, this, &DesktopChatStageFeed::refresh);
    connect(&turn.toolActivity(), &DesktopChatToolActivity::activityChanged, this,
            &DesktopChatStageFeed::refresh);
    refresh();
}

void DesktopChatStageFeed::refresh()
{
    DesktopStageFacts facts = m_stage.facts();
    facts.composer = {.open = m_chat.desktopChatExpanded(),
                      .dragOffset = m_nook.combinedDesktopChatOffset(),
                      .nookHeight = m_nook.shown() ? m_nook.nookHeight() : 0,
                      .beingDragged =
                          !m_nook.chatDragTranslation().isNull() || m_nook.nookHeightDragTranslation() != 0};
    facts.headBubbleAwaitsReply = m_chat.desktopConversationPending();
    if (const std::optional<QString>& preview = m_chat.desktopReplyPreviewMessage())
        facts.headBubbleReplyLine = ChatTextCharacters::leading(*preview, replyPreviewBubbleCharacters);
    else
        facts.headBubbleReplyLine.reset();
    facts.headBubbleWorkingLine = m_turn.toolActivity().activity();
    m_stage.setFacts(facts);
}

} // namespace plumora
