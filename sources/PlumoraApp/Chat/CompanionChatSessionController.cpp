#include "PlumoraApp/Chat/CompanionChatSessionController.h"

#include "PlumoraApp/Chat/CompanionChatStore.h"
#include "PlumoraApp/Chat/SupabaseCompanionChatService.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Published.h"

#include <QPointer>

#include <algorithm>
#include <set>

namespace plumora {

CompanionChatSessionController::CompanionChatSessionController(CompanionChatStore& store,
                                                               SupabaseCompanionChatService* cloudStore,
                                                               Clock& clock,
                                                               PlumoraDiagnosticsStore* diagnostics,
                                                               QObject* parent)
    : QObject(parent), m_store(store), m_cloudStore(cloudStore), m_clock(clock), m_diagnostics(diagnostics)
{
}

// Append tasks hold the controller weakly and the flush waiters wake on their own timers, so
// nothing here has to be stopped.
CompanionChatSessionController::~CompanionChatSessionController() = default;

bool CompanionChatSessionController::isSendEnabled() const
{
    // A locked history never keeps the person from talking: the turns are only not stored.
    return m_sessionState.kind == CompanionChatSessionState::Kind::ready ||
           m_sessionState.kind == CompanionChatSessionState::Kind::failedToLoadCorruptData ||
           m_sessionState.kind == CompanionChatSessionState::Kind::failedToLoadKeyUnavailable;
}

bool CompanionChatSessionController::hasReadySession(const QString& userKey, const QString& companionID) const
{
    if (!m_sessionState.isReadyFor(userKey, companionID))
        return false;
    return m_cloudStore == nullptr || m_readySessionIsCloudBacked;
}

ChatProjections CompanionChatSessionController::project(const std::vector<PersistedChatMessage>& messages)
{
    ChatProjections projections;
    const std::size_t modelStart =
        messages.size() > modelHistoryWindow ? messages.size() - modelHistoryWindow : 0;
    for (std::size_t index = modelStart; index < messages.size(); ++index) {
        const PersistedChatMessage& message = messages[index];
        if (message.role == QLatin1String(PersistedChatRole::user) ||
            message.role == QLatin1String(PersistedChatRole::assistant))
            projections.modelHistory.push_back({message.role, message.content});
    }
    const std::size_t displayStart = messages.size() > displayWindow ? messages.size() - displayWindow : 0;
    for (std::size_t index = displayStart; index < messages.size(); ++index) {
        const PersistedChatMessage& message = messages[index];
        DesktopChatBubble bubble{message.id, DesktopChatBubble::Role::user, message.content,
                                 message.createdAt, DesktopChatBubble::Kind::plain};
        if (message.role == QLatin1String(PersistedChatRole::user)) {
            bubble.role = DesktopChatBubble::Role::user;
        } else if (message.role == QLatin1String(PersistedChatRole::assistant)) {
            bubble.role = DesktopChatBubble::Role::companion;
            if (message.content.startsWith(QStringLiteral("📬")))
                bubble.kind = DesktopChatBubble::Kind::browserReport;
        } else if (message.role == QLatin1String(PersistedChatRole::toolNote)) {
            bubble.role = DesktopChatBubble::Role::toolNote;
        } else {
            continue;
        }
        projections.displayBubbles.push_back(std::move(bubble));
    }
    return projections;
}

ChatProjections CompanionChatSessionController::acceptUserMessage(const QString& text, const QString& userKey,
                                                                  const QString& companionID)
{
    return createMessage(text, QString::fromLatin1(PersistedChatRole::user), userKey, companionID);
}

std::optional<ChatProjections>
CompanionChatSessionController::appendCanonicalMessage(const QString& content, const QString& role,
                                                       const QString& userKey, const QString& companionID,
                                                       const QUuid& sessionToken)
{
    if (!m_activeSessionToken || *m_activeSessionToken != sessionToken)
        return std::nullopt;
    switch (m_sessionState.kind) {
    case CompanionChatSessionState::Kind::ready:
        if (!m_sessionState.isReadyFor(userKey, companionID))
            return std::nullopt;
        break;
    case CompanionChatSessionState::Kind::failedToLoadCorruptData:
    case CompanionChatSessionState::Kind::failedToLoadKeyUnavailable:
        break;
    default:
        return std::nullopt;
    }
    return createMessage(content, role, userKey, companionID);
}

std::optional<ChatProjections>
CompanionChatSessionController::appendBackgroundNote(const QString& content, const QString& userKey,
                                                     const QString& companionID)
{
    if (!m_sessionState.isReadyFor(userKey, companionID) &&
        m_sessionState.kind != CompanionChatSessionState::Kind::failedToLoadCorruptData &&
        m_sessionState.kind != CompanionChatSessionState::Kind::failedToLoadKeyUnavailable)
        return std::nullopt;
    return createMessage(content, QString::fromLatin1(PersistedChatRole::assistant), userKey, companionID);
}

ChatProjections CompanionChatSessionController::createMessage(const QString& content, const QString& role,
                                                              const QString& userKey,
                                                              const QString& companionID)
{
    PersistedChatMessage message;
    message.version = 1;
    message.id = QUuid::createUuid();
    message.companionID = companionID;
    message.userKey = userKey;
    message.localSequence = m_nextLocalSequence;
    message.role = role;
    message.content = content;
    message.createdAt = m_clock.now();

    setNextLocalSequence(m_nextLocalSequence + 1);
    m_canonicalMessages.push_back(message);
    emit canonicalMessagesChanged();

    // Lines that failed before go first, so the history keeps its order where it can. A locked
    // history cannot take the line; it is shown (and goes to the cloud copy) all the same.
    if (m_sessionState.kind != CompanionChatSessionState::Kind::failedToLoadKeyUnavailable) {
        retryFailedLocalAppends();
        scheduleLocalAppend(message);
    }
    if (m_cloudStore && role != QLatin1String(PersistedChatRole::toolNote))
        scheduleCloudAppend(std::move(message));
    return projections();
}

QUuid CompanionChatSessionController::renewSessionToken()
{
    const QUuid token = QUuid::createUuid();
    m_activeSessionToken = token;
    emit activeSessionTokenChanged();
    return token;
}

void CompanionChatSessionController::setSessionState(CompanionChatSessionState state)
{
    if (published::assignValue(m_sessionState, std::move(state)))
        emit sessionStateChanged();
}

void CompanionChatSessionController::setReadySessionIsCloudBacked(bool value)
{
    if (published::assignValue(m_readySessionIsCloudBacked, value))
        emit readySessionIsCloudBackedChanged();
}

void CompanionChatSessionController::setCanonicalMessages(std::vector<PersistedChatMessage> messages)
{
    if (published::assignValue(m_canonicalMessages, std::move(messages)))
        emit canonicalMessagesChanged();
}

void CompanionChatSessionController::setNextLocalSequence(qint64 value)
{
    if (published::assignValue(m_nextLocalSequence, value))
        emit nextLocalSequenceChanged();
}

void CompanionChatSessionController::clearRuntimeState()
{
    renewSessionToken();
    setCanonicalMessages({});
    setNextLocalSequence(0);
    setSessionState(CompanionChatSessionState::unloaded());
    setReadySessionIsCloudBacked(false);
    // Running appends are not cancelled: each carries a line the user already saw, and the
    // stores outlive the conversation. Lines that failed stay queued for the next flush.
}

QCoro::Task<> CompanionChatSessionController::flushThenClearRuntimeState()
{
    QPointer<CompanionChatSessionController> self(this);
    co_await flushPendingAppends();
    if (self)
        self->clearRuntimeState();
}

void CompanionChatSessionController::report(bool isError, const QString& code)
{
    if (m_diagnostics)
        m_diagnostics->record(isError ? PlumoraDiagnosticsLogLevel::error
                                      : PlumoraDiagnosticsLogLevel::warning,
                              QStringLiteral("chat"), code);
}

} // namespace plumora
