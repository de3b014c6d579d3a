#pragma once

#include "PlumoraApp/Chat/CompanionChatStore.h"

#include <memory>

namespace plumora {

class ChatHistoryDisk;
class ChatHistoryKeychain;
class Clock;

// The encrypted local chat history as the chat store of the session controller (and the
// listing the cloud migration uploads). Every operation first obtains the history's secrets
// (LocalChatStoreError when the secret store cannot give them, with nothing touched), then runs
// its file work on the shared disk's worker, one operation at a time. Main thread.
class LocalCompanionChatStore final : public CompanionChatStore
{
public:
    // `disk` is shared by every store of the program; `keychain` and `clock` outlive the store.
    struct Parts
    {
        std::shared_ptr<ChatHistoryDisk> disk;
        ChatHistoryKeychain& keychain;
        Clock& clock;
    };

    explicit LocalCompanionChatStore(Parts parts);

    QCoro::Task<std::vector<PersistedChatMessage>> loadMessages(QString userKey, QString companionID,
                                                                std::optional<qint64> limit) override;
    QCoro::Task<> appendMessage(PersistedChatMessage message, QString userKey, QString companionID) override;
    // Every readable line of the user over all companions, each companion's lines in chunk
    // order, unsorted across companions. Throws LocalChatStoreError as the others do, also when
    // a companion's chunks exist and none of them opens.
    QCoro::Task<std::vector<PersistedChatMessage>> allMessages(QString userKey);

private:
    struct Secrets
    {
        QString safeID;
        QByteArray key;
    };
    QCoro::Task<Secrets> secrets(QString userKey);

    std::shared_ptr<ChatHistoryDisk> m_disk;
    ChatHistoryKeychain& m_keychain;
    Clock& m_clock;
};

} // namespace plumora
