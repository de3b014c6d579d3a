#include "PlumoraApp/Chat/ChatHistoryKeychain.h"

#include "PlumoraApp/Chat/ChatHistoryCrypto.h"
#include "PlumoraApp/Chat/ChatHistoryDisk.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"

namespace plumora {

// Suspends while another get-or-create runs; the one leaving hands its turn straight on.
class ChatHistoryKeychain::GateAwaiter
{
public:
    explicit GateAwaiter(ChatHistoryKeychain& keychain) : m_keychain(keychain) {}
    bool await_ready() const noexcept { return !std::exchange(m_keychain.m_gateBusy, true); }
    void await_suspend(std::coroutine_handle<> handle) { m_keychain.m_gateWaiting.push_back(handle); }
    void await_resume() const noexcept {}

private:
    ChatHistoryKeychain& m_keychain;
};

class ChatHistoryKeychain::GateTurn
{
public:
    explicit GateTurn(ChatHistoryKeychain& keychain) : m_keychain(keychain) {}
    ~GateTurn() { m_keychain.leaveGate(); }
    GateTurn(const GateTurn&) = delete;
    GateTurn& operator=(const GateTurn&) = delete;

private:
    ChatHistoryKeychain& m_keychain;
};

ChatHistoryKeychain::ChatHistoryKeychain(Parts parts) : m_secrets(parts.secrets), m_disk(parts.disk) {}

ChatHistoryKeychain::GateAwaiter ChatHistoryKeychain::enterGate()
{
    return GateAwaiter(*this);
}

void ChatHistoryKeychain::leaveGate()
{
    if (m_gateWaiting.empty()) {
        m_gateBusy = false;
        return;
    }
    const std::coroutine_handle<> next = m_gateWaiting.front();
    m_gateWaiting.pop_front();
    next.resume();
}

QCoro::Task<std::optional<QByteArray>> ChatHistoryKeychain::encryptionKey()
{
    co_return co_await getOrCreate(QString::fromLatin1(encryptionKeyAccount));
}

QCoro::Task<std::optional<QString>> ChatHistoryKeychain::safeDirectoryID(QString userKey)
{
    const std::optional<QByteArray> secret = co_await getOrCreate(QString::fromLatin1(hmacSecretAccount));
    if (!secret)
        co_return std::nullopt;
    co_return safeDirectoryID(*secret, userKey);
}

QString ChatHistoryKeychain::safeDirectoryID(const QByteArray& hmacSecret, const QString& userKey)
{
    return QString::fromLatin1(ChatHistoryCrypto::hmacSHA256(hmacSecret, userKey.toUtf8()).toHex());
}

QCoro::Task<std::optional<QByteArray>> ChatHistoryKeychain::getOrCreate(QString account)
{
    const bool isKey = account == QLatin1String(encryptionKeyAccount);
    std::optional<QByteArray>& cached = isKey ? m_encryptionKey : m_hmacSecret;
    if (cached)
        co_return QByteArray(*cached);

    GateAwaiter turn = enterGate();
    co_await turn;
    const GateTurn leave(*this);
    // Whoever held the gate before may have made the value meanwhile.
    if (cached)
        co_return QByteArray(*cached);

    // The store keeps text, so the raw bytes are kept as Base64.
    const SecretLookup found = co_await m_secrets.lookup(account);
    switch (found.outcome) {
    case SecretLookup::Outcome::found: {
        const auto decoded =
            QByteArray::fromBase64Encoding(found.value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // Unreadable text is left alone: it may still be a secret someone can recover.
        if (!decoded || decoded.decoded.isEmpty())
            co_return std::nullopt;
        cached = decoded.decoded;
        co_return QByteArray(*cached);
    }
    case SecretLookup::Outcome::unavailable:
        co_return std::nullopt;
    case SecretLookup::Outcome::notFound:
        break;
    }

    // Chunks sealed under a secret this store no longer has: locked, never a new secret over them.
    if (m_disk && ChatHistoryDisk::hasSealedChunks(m_disk->historyRoot()))
        co_return std::nullopt;
    const std::optional<QByteArray> fresh = ChatHistoryCrypto::randomBytes(ChatHistoryCrypto::keyLength);
    if (!fresh)
        co_return std::nullopt;
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<bool> storing = m_secrets.setStringValue(QString::fromLatin1(fresh->toBase64()), account);
    if (!co_await std::move(storing))
        co_return std::nullopt;
    cached = *fresh;
    co_return QByteArray(*cached);
}

bool ChatMigrationService::isMigrationComplete(const QString& supabaseUserID) const
{
    return m_defaults.boolean(QString::fromLatin1(completedKeyPrefix) + supabaseUserID).value_or(false);
}

} // namespace plumora
