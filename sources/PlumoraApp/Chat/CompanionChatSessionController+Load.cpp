#include "PlumoraApp/Chat/CompanionChatSessionController.h"

#include "PlumoraApp/Chat/CompanionChatStore.h"
#include "PlumoraApp/Chat/SupabaseCompanionChatService.h"

#include <QPointer>

#include <algorithm>
#include <set>

namespace plumora {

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
                scheduleCloudAppend(std::move(message));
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
