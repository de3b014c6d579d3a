#include "PlumoraApp/Voice/RealtimeVoiceTurns.h"

#include "PlumoraApp/Chat/CompanionChatNaming.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Progression/ChatQuestContentDetection.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QTimeZone>

namespace plumora {

namespace {

const QString assistantRole = QStringLiteral("assistant");

} // namespace

RealtimeVoiceTurns::RealtimeVoiceTurns(Needs needs, QObject* parent) : QObject(parent), m_needs(needs)
{
    // A chat that finished loading takes the turns that waited for it.
    if (m_needs.session)
        connect(m_needs.session, &CompanionChatSessionController::sessionStateChanged, this, [this] {
            if (!m_buffer.deferred.empty() &&
                m_needs.session->sessionState().kind != CompanionChatSessionState::Kind::loading)
                replayDeferredTurns();
        });
}

void RealtimeVoiceTurns::appendTurn(const QString& text, bool isAgent, int turnIndex)
{
    for (const RealtimeTurnBuffer::Turn& turn : m_buffer.append(text, isAgent, turnIndex))
        persist(turn.text, turn.isAgent);
}

void RealtimeVoiceTurns::flushPendingTurns()
{
    for (const RealtimeTurnBuffer::Turn& turn : m_buffer.flush())
        persist(turn.text, turn.isAgent);
}

void RealtimeVoiceTurns::persist(const QString& text, bool isAgent)
{
    if (text.isEmpty())
        return;
    const std::optional<QString> userKey = m_needs.userState.stateUserKey();
    const std::optional<QString> companionID = selectedCompanionID();
    if (!userKey || !companionID) {
        show(text, isAgent);
        return;
    }
    if (write(text, isAgent, *userKey, *companionID))
        return;
    m_buffer.deferred.push_back({text, isAgent, *userKey, *companionID});
    show(text, isAgent);
    record(false, *companionID, isAgent);
}

bool RealtimeVoiceTurns::write(const QString& text, bool isAgent, const QString& userKey,
                               const QString& companionID)
{
    if (isAgent)
        return writeAgent(text, userKey, companionID);
    if (!m_needs.session || !m_needs.session->isSendEnabled())
        return false;
    writeUser(text, userKey, companionID);
    return true;
}

bool RealtimeVoiceTurns::writeAgent(const QString& text, const QString& userKey, const QString& companionID)
{
    if (!m_needs.session || !m_needs.session->activeSessionToken())
        return false;
    std::optional<ChatProjections> projections = m_needs.session->appendCanonicalMessage(
        text, assistantRole, userKey, companionID, *m_needs.session->activeSessionToken());
    if (!projections)
        return false;
    m_needs.turn.transcript().setConversationHistory(std::move(projections->modelHistory));
    m_needs.chat.setDesktopChatBubbles(std::move(projections->displayBubbles));
    return true;
}

void RealtimeVoiceTurns::writeUser(const QString& text, const QString& userKey, const QString& companionID)
{
    ChatProjections projections = m_needs.session->acceptUserMessage(text, userKey, companionID);
    m_needs.turn.transcript().setConversationHistory(std::move(projections.modelHistory));
    m_needs.chat.setDesktopChatBubbles(std::move(projections.displayBubbles));
    if (m_needs.naming)
        m_needs.naming->applyChatNamingDetection(text);
    if (m_needs.questContent)
        m_needs.questContent->applyChatQuestContentDetection(text, m_needs.clock.now(),
                                                             QTimeZone::systemTimeZone());
}

void RealtimeVoiceTurns::replayDeferredTurns()
{
    if (m_buffer.deferred.empty())
        return;
    using Kind = CompanionChatSessionState::Kind;
    std::vector<RealtimeTurnBuffer::DeferredTurn> turns = std::move(m_buffer.deferred);
    m_buffer.deferred.clear();
    const std::optional<QString> userKey = m_needs.userState.stateUserKey();
    const std::optional<QString> companionID = selectedCompanionID();
    for (RealtimeTurnBuffer::DeferredTurn& turn : turns) {
        bool written = false;
        if (userKey == turn.userKey && companionID == turn.companionID && m_needs.session) {
            const Kind kind = m_needs.session->sessionState().kind;
            if (kind == Kind::loading) {
                m_buffer.deferred.push_back(std::move(turn));
                continue;
            }
            if (turn.isAgent) {
                written = writeAgent(turn.text, turn.userKey, turn.companionID);
            } else if (kind == Kind::ready || kind == Kind::failedToLoadCorruptData) {
                writeUser(turn.text, turn.userKey, turn.companionID);
                written = true;
            }
        }
        if (!written)
            record(true, turn.companionID, turn.isAgent);
    }
}

void RealtimeVoiceTurns::show(const QString& text, bool isAgent)
{
    m_needs.chat.appendDesktopChatBubble(
        isAgent ? DesktopChatBubble::Role::companion : DesktopChatBubble::Role::user, text);
}

std::optional<QString> RealtimeVoiceTurns::selectedCompanionID() const
{
    if (const CompanionPack* pack = m_needs.companionScene.selectedPack())
        return pack->id();
    return std::nullopt;
}

void RealtimeVoiceTurns::record(bool dropped, const QString& companionID, bool isAgent)
{
    if (!m_needs.diagnostics)
        return;
    m_needs.diagnostics->record(
        dropped ? PlumoraDiagnosticsLogLevel::warning : PlumoraDiagnosticsLogLevel::info,
        QStringLiteral("voice"),
        dropped ? QStringLiteral("realtime_turn_dropped") : QStringLiteral("realtime_turn_deferred"),
        DiagnosticsMetadata{
            {QStringLiteral("companion_id"), companionID},
            {QStringLiteral("role"), isAgent ? QStringLiteral("agent") : QStringLiteral("user")}});
}

} // namespace plumora
