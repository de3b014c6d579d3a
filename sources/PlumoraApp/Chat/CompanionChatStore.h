#pragma once

#include "PlumoraApp/Chat/PersistedChatMessage.h"
#include "PlumoraAppSupport/Errors.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace plumora {

// The secrets of the local history could not be obtained: the secret store is locked, does
// not answer or refused a new secret. Nothing was read, written or moved; the history is
// "locked", never "corrupt".
class LocalChatStoreError : public PlumoraError
{
public:
    enum class Kind {
        // The secret that names each user's history folder.
        keychainUnavailable,
        // The key that seals and opens every chunk, or (at load) a key that opens none of them.
        encryptionKeyUnavailable,
    };

    explicit LocalChatStoreError(Kind kind);
    Kind kind() const { return m_kind; }
    // Short text without secrets or paths, fit for the session state and diagnostics.
    QString description() const;

private:
    Kind m_kind;
};

// Where the session controller keeps the conversation on this machine.
class CompanionChatStore
{
public:
    virtual ~CompanionChatStore() = default;

    // The stored lines of this user and companion, oldest first by local sequence; with a
    // limit, the last `limit` of them. Throws LocalChatStoreError when the history's secrets
    // cannot be obtained; any other exception means unreadable data.
    virtual QCoro::Task<std::vector<PersistedChatMessage>> loadMessages(QString userKey, QString companionID,
                                                                        std::optional<qint64> limit) = 0;
    // Adds one line to the end of the stored history of this user and companion; a line whose
    // id is already stored is not stored twice. Throws on failure (LocalChatStoreError, IoError,
    // or another PlumoraError).
    virtual QCoro::Task<> appendMessage(PersistedChatMessage message, QString userKey,
                                        QString companionID) = 0;
};

} // namespace plumora
