#include "PlumoraServices/Backend/PlumoraSupabaseKeychainStorage.h"

#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"
#include "PlumoraServices/Backend/BackendLogging.h"

#include <QPointer>

namespace plumora {

PlumoraSupabaseKeychainStorage::PlumoraSupabaseKeychainStorage(std::unique_ptr<PlumoraSecretStore> keychain,
                                                               Clock& clock, QObject* parent)
    : QObject(parent), m_keychain(std::move(keychain)), m_clock(clock)
{
}

PlumoraSupabaseKeychainStorage::~PlumoraSupabaseKeychainStorage()
{
    m_writer.cancel();
}

QCoro::Task<> PlumoraSupabaseKeychainStorage::load()
{
    for (const char* key : {BackendSession::storageKey, BackendSession::codeVerifierStorageKey}) {
        const QString account = QString::fromLatin1(key);
        // A value written while the keychain was being read is newer than what it holds.
        if (m_values.contains(account) || m_pending.contains(account))
            continue;
        const std::optional<QString> stored = co_await m_keychain->stringValue(account);
        if (stored && !m_pending.contains(account))
            m_values[account] = stored->toUtf8();
    }
}

void PlumoraSupabaseKeychainStorage::store(const QString& key, const QByteArray& value)
{
    m_values[key] = value;
    scheduleWrite(key, value);
}

std::optional<QByteArray> PlumoraSupabaseKeychainStorage::retrieve(const QString& key)
{
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

void PlumoraSupabaseKeychainStorage::remove(const QString& key)
{
    m_values.erase(key);
    scheduleWrite(key, std::nullopt);
}

void PlumoraSupabaseKeychainStorage::scheduleWrite(const QString& key, std::optional<QByteArray> value)
{
    PendingSecretWrites* const writes = m_keychain->pendingWrites();
    m_pending[key] = PendingWrite{std::move(value),
                                  writes ? std::make_unique<PendingSecretWrites::Write>(*writes) : nullptr};
    if (m_writer.isRunning())
        return;
    m_writer = startTask(m_clock, this, QStringLiteral("keychain session write"),
                         [this](TaskContext) { return writePending(); });
}

QCoro::Task<> PlumoraSupabaseKeychainStorage::writePending()
{
    // A bounded keychain answers even after this storage (and it) went: nothing here is left.
    const QPointer<PlumoraSupabaseKeychainStorage> self(this);
    while (!m_pending.empty()) {
        auto next = m_pending.begin();
        const QString account = next->first;
        const std::optional<QByteArray> value = next->second.value;
        // Still counted while the store takes it.
        const std::unique_ptr<PendingSecretWrites::Write> counted = std::move(next->second.counted);
        m_pending.erase(next);
        // A blank value erases the item.
        const QString text = value ? QString::fromUtf8(*value) : QString();
        const bool written = co_await m_keychain->setStringValue(text, account);
        if (!self)
            co_return;
        if (!written)
            qCWarning(lcBackend) << "the keychain did not take the session item" << account
                                 << "; it lasts until the program ends";
    }
    Q_EMIT writesSettled();
}

} // namespace plumora
