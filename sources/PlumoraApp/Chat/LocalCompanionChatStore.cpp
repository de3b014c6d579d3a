#include "PlumoraApp/Chat/LocalCompanionChatStore.h"

#include "PlumoraApp/Chat/ChatHistoryDisk.h"
#include "PlumoraApp/Chat/ChatHistoryKeychain.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

LocalCompanionChatStore::LocalCompanionChatStore(Parts parts)
    : m_disk(std::move(parts.disk)), m_keychain(parts.keychain), m_clock(parts.clock)
{
}

QCoro::Task<LocalCompanionChatStore::Secrets> LocalCompanionChatStore::secrets(QString userKey)
{
    const std::optional<QString> safeID = co_await m_keychain.safeDirectoryID(userKey);
    if (!safeID)
        throw LocalChatStoreError(LocalChatStoreError::Kind::keychainUnavailable);
    const std::optional<QByteArray> key = co_await m_keychain.encryptionKey();
    if (!key)
        throw LocalChatStoreError(LocalChatStoreError::Kind::encryptionKeyUnavailable);
    co_return Secrets{*safeID, *key};
}

QCoro::Task<std::vector<PersistedChatMessage>>
LocalCompanionChatStore::loadMessages(QString userKey, QString companionID, std::optional<qint64> limit)
{
    const Secrets found = co_await secrets(userKey);
    const qint64 nowSeconds = m_clock.now().toSecsSinceEpoch();
    auto work = [disk = m_disk.get(), found, userKey, companionID, limit, nowSeconds] {
        return disk->loadMessages(found.safeID, userKey, companionID, found.key, limit, nowSeconds);
    };
    co_return co_await m_disk->worker().run(std::move(work));
}

QCoro::Task<> LocalCompanionChatStore::appendMessage(PersistedChatMessage message, QString userKey,
                                                     QString companionID)
{
    const Secrets found = co_await secrets(userKey);
    const qint64 nowSeconds = m_clock.now().toSecsSinceEpoch();
    auto work = [disk = m_disk.get(), found, userKey, companionID, message, nowSeconds] {
        disk->appendMessage(found.safeID, userKey, companionID, message, found.key, nowSeconds);
    };
    co_await m_disk->worker().run(std::move(work));
}

QCoro::Task<std::vector<PersistedChatMessage>> LocalCompanionChatStore::allMessages(QString userKey)
{
    const Secrets found = co_await secrets(userKey);
    const qint64 nowSeconds = m_clock.now().toSecsSinceEpoch();
    auto work = [disk = m_disk.get(), found, userKey, nowSeconds] {
        return disk->allMessages(found.safeID, userKey, found.key, nowSeconds);
    };
    co_return co_await m_disk->worker().run(std::move(work));
}

} // namespace plumora
