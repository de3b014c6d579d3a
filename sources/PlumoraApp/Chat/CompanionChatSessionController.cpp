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

CompanionChatSessionController::CompanionChatSessionController(Parts parts, QObject* parent)
    : QObject(parent), m_store(parts.store), m_cloudStore(parts.cloudStore), m_clock(parts.clock),
      m_diagnostics(parts.diagnostics), m_appends({.clock = parts.clock,
                                                   .store = parts.store,
                                                   .cloudStore = parts.cloudStore,
                                                   .diagnostics = parts.diagnostics}),
      m_olderLines(parts.clock, this, QStringLiteral("older chat lines"))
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
    m_olderLines.cancel();
    setLoadingOlderLines(false);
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

namespace {

// One read of the local history: its lines, or why there are none.
struct LocalRead
{
    std::vector<PersistedChatMessage> messages;
    bool failed = false;
    bool keyUnavailable = false;
    QString failureDescription;
};

QCoro::Task<LocalRead> readLocal(CompanionChatStore& store, QString userKey, QString companionID,
                                 std::optional<qint64> limit)
{
    LocalRead read;
    try {
        read.messages = co_await store.loadMessages(std::move(userKey), std::move(companionID), limit);
    } catch (const LocalChatStoreError& error) {
        read.failed = read.keyUnavailable = true;
        read.failureDescription = error.description();
    } catch (const std::exception& error) {
        read.failed = true;
        read.failureDescription = QString::fromUtf8(error.what());
    }
    co_return read;
}

std::set<QUuid> idsOf(const std::vector<PersistedChatMessage>& messages)
{
    std::set<QUuid> ids;
    for (const PersistedChatMessage& message : messages)
        ids.insert(message.id);
    return ids;
}

} // namespace

QCoro::Task<ChatProjections> CompanionChatSessionController::loadMessages(QString userKey,
                                                                          QString companionID)
{
    QPointer<CompanionChatSessionController> self(this);
    m_olderLines.cancel();
    setLoadingOlderLines(false);
    const QUuid token = renewSessionToken();
    setSessionState(CompanionChatSessionState::loading(userKey, companionID, token));
    setReadySessionIsCloudBacked(false);
    const auto isCurrent = [&self, &token] { return self && self->m_activeSessionToken == token; };

    // The newest page of each side opens the conversation; the older lines follow in the
    // background (loadOlderLines), so a long history neither delays the first bubbles nor
    // holds up the main thread in one piece.
    std::optional<std::vector<PersistedChatMessage>> cloudPage;
    if (SupabaseCompanionChatService* cloud = m_cloudStore) {
        bool cloudFailed = false;
        try {
            cloudPage =
                co_await cloud->loadMessages(companionID, userKey, {.limit = firstPageLines, .newest = true});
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
    LocalRead local = co_await readLocal(m_store, userKey, companionID, firstPageLines);
    if (!isCurrent())
        co_return ChatProjections::empty();

    if (local.failed)
        report(true, local.keyUnavailable ? QStringLiteral("local_chat_load_key_unavailable")
                                          : QStringLiteral("local_chat_load_failed"));

    const bool localHasOlder = !local.failed && qint64(local.messages.size()) >= firstPageLines;
    if (cloudPage) {
        const bool cloudHasOlder = qint64(cloudPage->size()) >= firstPageLines;
        // Past a full cloud page, a local line the page lacks may still be further back in the
        // cloud copy: only lines above the page's oldest are surely the local side's alone.
        std::optional<qint64> cloudFloor;
        if (cloudHasOlder && !cloudPage->empty())
            cloudFloor = cloudPage->front().localSequence;
        const std::set<QUuid> cloudIDs = idsOf(*cloudPage);
        std::vector<PersistedChatMessage> merged = std::move(*cloudPage);
        std::vector<PersistedChatMessage> localOnly;
        std::vector<PersistedChatMessage> deferredLocal;
        for (PersistedChatMessage& message : local.messages) {
            if (cloudIDs.contains(message.id))
                continue;
            if (!cloudFloor || message.localSequence > *cloudFloor)
                localOnly.push_back(message);
            else
                deferredLocal.push_back(message);
            merged.push_back(std::move(message));
        }
        PersistedChatCoding::sortInConversationOrder(merged);
        ChatProjections result = adopt(std::move(merged), userKey, companionID, token, true);
        std::set<QUuid> uploaded;
        for (PersistedChatMessage& message : localOnly) {
            if (message.role == QLatin1String(PersistedChatRole::toolNote))
                continue;
            uploaded.insert(message.id);
            m_appends.appendToCloud(std::move(message));
        }
        if (cloudHasOlder || localHasOlder)
            startLoadingOlderLines({.userKey = userKey,
                                    .companionID = companionID,
                                    .token = token,
                                    .cloudBacked = true,
                                    .fromCloud = cloudHasOlder,
                                    .fromLocal = localHasOlder,
                                    .firstNewSequence = m_nextLocalSequence,
                                    .cloudIDs = cloudIDs,
                                    .uploaded = std::move(uploaded),
                                    .deferredLocal = std::move(deferredLocal)});
        co_return result;
    }

    if (!local.failed) {
        ChatProjections result = adopt(std::move(local.messages), userKey, companionID, token, false);
        if (localHasOlder)
            startLoadingOlderLines({.userKey = userKey,
                                    .companionID = companionID,
                                    .token = token,
                                    .fromLocal = true,
                                    .firstNewSequence = m_nextLocalSequence});
        co_return result;
    }
    if (local.keyUnavailable) {
        setSessionState(CompanionChatSessionState::failedToLoadKeyUnavailable(local.failureDescription));
        co_return ChatProjections::empty();
    }
    setCanonicalMessages({});
    setNextLocalSequence(0);
    setSessionState(CompanionChatSessionState::failedToLoadCorruptData(local.failureDescription));
    co_return projections();
}

void CompanionChatSessionController::startLoadingOlderLines(OlderLinesLoad load)
{
    setLoadingOlderLines(true);
    QPointer<CompanionChatSessionController> self(this);
    const QUuid token = load.token;
    m_olderLines.start([self, token, load = std::move(load)](TaskContext) mutable -> QCoro::Task<> {
        if (self)
            co_await self->loadOlderLines(std::move(load));
        if (self && self->m_activeSessionToken == token)
            self->setLoadingOlderLines(false);
    });
}

QCoro::Task<> CompanionChatSessionController::loadOlderLines(OlderLinesLoad load)
{
    QPointer<CompanionChatSessionController> self(this);
    const auto isCurrent = [&self, &load] { return self && self->m_activeSessionToken == load.token; };
    SupabaseCompanionChatService* cloud = m_cloudStore;
    CompanionChatStore& store = m_store;

    // The whole cloud copy, a page of lines per request, each answer taken in on its own turn
    // of the event loop.
    std::optional<std::vector<PersistedChatMessage>> cloudLines;
    if (load.fromCloud && cloud) {
        cloudLines.emplace();
        try {
            for (qint64 offset = 0;; offset += olderPageLines) {
                std::vector<PersistedChatMessage> page = co_await cloud->loadMessages(
                    load.companionID, load.userKey, {.offset = offset, .limit = olderPageLines});
                if (!isCurrent())
                    co_return;
                const bool last = qint64(page.size()) < olderPageLines;
                cloudLines->insert(cloudLines->end(), std::make_move_iterator(page.begin()),
                                   std::make_move_iterator(page.end()));
                if (last)
                    break;
            }
        } catch (const std::exception&) {
            cloudLines.reset();
        }
        if (!isCurrent())
            co_return;
        if (!cloudLines)
            report(false, QStringLiteral("cloud_chat_load_failed"));
    }

    std::optional<std::vector<PersistedChatMessage>> localLines;
    if (load.fromLocal) {
        LocalRead local = co_await readLocal(store, load.userKey, load.companionID, std::nullopt);
        if (!isCurrent())
            co_return;
        if (local.failed)
            report(true, local.keyUnavailable ? QStringLiteral("local_chat_load_key_unavailable")
                                              : QStringLiteral("local_chat_load_failed"));
        else
            localLines = std::move(local.messages);
    }

    std::set<QUuid> known = idsOf(m_canonicalMessages);
    std::vector<PersistedChatMessage> merged = m_canonicalMessages;
    const std::size_t before = merged.size();
    const auto takeIn = [&](const std::vector<PersistedChatMessage>& lines) {
        for (const PersistedChatMessage& message : lines) {
            if (known.insert(message.id).second)
                merged.push_back(message);
        }
    };
    if (cloudLines)
        takeIn(*cloudLines);
    if (localLines)
        takeIn(*localLines);

    // Local lines the cloud copy lacks go up, as the first page's do; lines made since the
    // page opened go up on their own. Without the whole cloud copy nothing is known missing.
    if (load.cloudBacked && cloud && (cloudLines || !load.fromCloud)) {
        std::set<QUuid> cloudIDs = std::move(load.cloudIDs);
        if (cloudLines)
            cloudIDs.merge(idsOf(*cloudLines));
        for (const PersistedChatMessage& message : localLines ? *localLines : load.deferredLocal) {
            if (message.localSequence >= load.firstNewSequence || cloudIDs.contains(message.id) ||
                load.uploaded.contains(message.id) ||
                message.role == QLatin1String(PersistedChatRole::toolNote))
                continue;
            m_appends.appendToCloud(message);
        }
    }

    if (merged.size() == before)
        co_return;
    PersistedChatCoding::sortInConversationOrder(merged);
    qint64 next = m_nextLocalSequence;
    for (const PersistedChatMessage& message : merged)
        next = std::max(next, message.localSequence + 1);
    setCanonicalMessages(std::move(merged));
    setNextLocalSequence(next);
}

void CompanionChatSessionController::setLoadingOlderLines(bool value)
{
    if (published::assignValue(m_loadingOlderLines, value))
        emit loadingOlderLinesChanged();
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
