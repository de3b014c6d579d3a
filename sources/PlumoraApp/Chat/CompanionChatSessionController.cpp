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
    : QObject(parent), m_store(store), m_cloudStore(cloudStore), m_clock(clock), m_diagnostics(diagnostics),
      m_appends({.clock = clock, .store = store, .cloudStore = cloudStore, .diagnostics = diagnostics})
{
}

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
        m_appends.appendLocally(message);
    }
    if (m_cloudStore && role != QLatin1String(PersistedChatRole::toolNote))
        m_appends.appendToCloud(std::move(message));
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

QCoro::Task<> CompanionChatSessionController::flushPendingAppends()
{
    co_await m_appends.flush();
}

void CompanionChatSessionController::report(bool isError, const QString& code)
{
    if (m_diagnostics)
        m_diagnostics->record(isError ? PlumoraDiagnosticsLogLevel::error
                                      : PlumoraDiagnosticsLogLevel::warning,
                              QStringLiteral("chat"), code);
}

QCoro::Task<ChatProjections> CompanionChatSessionController::loadMessages(QString userKey,
                                                                          QString companionID)
{
    QPointer<CompanionChatSessionController> self(this);
    const QUuid token = renewSessionToken();
    setSessionState(CompanionChatSessionState::loading(userKey, companionID, token));
    setReadySessionIsCloudBacked(false);
    const auto isCurrent = [&self, &token] { return self && self->m_activeSessionToken == token; };

    std::optional<std::vector<PersistedChatMessage>> cloudMessages;
    if (SupabaseCompanionChatService* cloud = m_cloudStore) {
        bool cloudFailed = false;
        try {
            cloudMessages = co_await cloud->loadMessages(companionID, userKey);
        } catch (const std::exception&) {
            cloudFailed = true;
        }
        if (cloudFailed && self)
            self->report(false, QStringLiteral("cloud_chat_load_failed"));
        if (!isCurrent())
            co_return ChatProjections::empty();
    }

    // The local history is read even when the cloud copy answered: lines only it holds (tool
    // notes, lines whose cloud write failed) stay in the conversation, and numbering continues
    // after the highest sequence either side has used.
    CompanionChatStore& store = m_store;
    std::vector<PersistedChatMessage> localMessages;
    bool localFailed = false;
    bool keyUnavailable = false;
    QString failureDescription;
    try {
        localMessages = co_await store.loadMessages(userKey, companionID, std::nullopt);
    } catch (const LocalChatStoreError& error) {
        localFailed = keyUnavailable = true;
        failureDescription = error.description();
    } catch (const std::exception& error) {
        localFailed = true;
        failureDescription = QString::fromUtf8(error.what());
    }
    if (!isCurrent())
        co_return ChatProjections::empty();

    if (localFailed)
        report(true, keyUnavailable ? QStringLiteral("local_chat_load_key_unavailable")
                                    : QStringLiteral("local_chat_load_failed"));

    if (cloudMessages) {
        std::set<QUuid> cloudIDs;
        for (const PersistedChatMessage& message : *cloudMessages)
            cloudIDs.insert(message.id);
        std::vector<PersistedChatMessage> merged = std::move(*cloudMessages);
        std::vector<PersistedChatMessage> localOnly;
        for (PersistedChatMessage& message : localMessages) {
            if (cloudIDs.contains(message.id))
                continue;
            localOnly.push_back(message);
            merged.push_back(std::move(message));
        }
        PersistedChatCoding::sortInConversationOrder(merged);
        ChatProjections result = adopt(std::move(merged), userKey, companionID, token, true);
        for (PersistedChatMessage& message : localOnly) {
            if (message.role != QLatin1String(PersistedChatRole::toolNote))
                m_appends.appendToCloud(std::move(message));
        }
        co_return result;
    }

    if (!localFailed)
        co_return adopt(std::move(localMessages), userKey, companionID, token, false);
    if (keyUnavailable) {
        setSessionState(CompanionChatSessionState::failedToLoadKeyUnavailable(failureDescription));
        co_return ChatProjections::empty();
    }
    setCanonicalMessages({});
    setNextLocalSequence(0);
    setSessionState(CompanionChatSessionState::failedToLoadCorruptData(failureDescription));
    co_return projections();
}

ChatProjections CompanionChatSessionController::adopt(std::vector<PersistedChatMessage> messages,
                                                      const QString& userKey, const QString& companionID,
                                                      const QUuid& token, bool cloudBacked)
{
    qint64 next = 0;
    for (const PersistedChatMessage& message : messages)
        next = std::max(next, message.localSequence + 1);
    setCanonicalMessages(std::move(messages));
    setNextLocalSequence(next);
    setSessionState(CompanionChatSessionState::ready(userKey, companionID, token));
    setReadySessionIsCloudBacked(cloudBacked);
    return projections();
}

} // namespace plumora
