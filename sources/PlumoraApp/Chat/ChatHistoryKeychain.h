#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>
#include <optional>

namespace plumora {

class ChatHistoryDisk;
class PlumoraSecretStore;
class UserDefaults;

// The two secrets of the encrypted chat history in the secret store: the key that seals every
// chunk and the HMAC secret that names each user's history folder, so that no user key is ever
// part of a path. Both are made on first use and shared by every user and companion.
//
// A new secret is made only when the store answers that the entry does not exist. A store that
// is locked, refuses or does not answer gives no value, and nothing is written: a secret that
// exists but could not be read must never be replaced, or every chunk it sealed (or every
// folder it named) becomes unreachable. Each secret is read or made at most once per process:
// the program builds one keychain, the stores share it, and its get-or-create runs one at a
// time. Main thread.
class ChatHistoryKeychain
{
public:
    static constexpr auto serviceName = "com.plumora.app.chat-history";
    static constexpr auto encryptionKeyAccount = "chat-history-encryption-key";
    static constexpr auto hmacSecretAccount = "chat-history-hmac-secret";

    struct Parts
    {
        // Answers under serviceName; outlives the keychain.
        PlumoraSecretStore& secrets;
        // Where the sealed chunks lie: while any exist, a missing secret is never made anew (the
        // history is locked, not replaced). Null: none are looked for.
        const ChatHistoryDisk* disk = nullptr;
    };

    explicit ChatHistoryKeychain(Parts parts);

    // The 32-byte chunk key; none when it can be neither read nor made.
    QCoro::Task<std::optional<QByteArray>> encryptionKey();
    // The 64-character folder name of a user key; none when the HMAC secret is unavailable.
    QCoro::Task<std::optional<QString>> safeDirectoryID(QString userKey);
    // HMAC-SHA256 of the user key's UTF-8 bytes (exactly as given) as lower-case hex.
    static QString safeDirectoryID(const QByteArray& hmacSecret, const QString& userKey);

private:
    class GateAwaiter;
    class GateTurn;

    QCoro::Task<std::optional<QByteArray>> getOrCreate(QString account);
    GateAwaiter enterGate();
    void leaveGate();

    PlumoraSecretStore& m_secrets;
    const ChatHistoryDisk* m_disk;
    std::optional<QByteArray> m_encryptionKey;
    std::optional<QByteArray> m_hmacSecret;
    bool m_gateBusy = false;
    std::deque<std::coroutine_handle<>> m_gateWaiting;
};

// Whether a backend user's local chat history has been copied to the cloud: a flag in the user
// defaults that the sign-in flow sets once and nothing clears.
class ChatMigrationService
{
public:
    static constexpr auto completedKeyPrefix = "plumora.chatMigration.completed.";

    explicit ChatMigrationService(UserDefaults& defaults) : m_defaults(defaults) {}
    // False when the flag was never written.
    bool isMigrationComplete(const QString& supabaseUserID) const;

private:
    UserDefaults& m_defaults;
};

} // namespace plumora
