#include "PlumoraServices/Backend/BackendSessionKeychainStorage.h"

#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"
#include "PlumoraServices/Backend/BackendLogging.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace plumora {

BackendSessionKeychainStorage::BackendSessionKeychainStorage(std::unique_ptr<PlumoraSecretStore> keychain,
                                                             Clock& clock, QObject* parent)
    : QObject(parent), m_keychain(std::move(keychain)), m_clock(clock)
{
}

BackendSessionKeychainStorage::~BackendSessionKeychainStorage()
{
    m_writer.cancel();
}

QCoro::Task<> BackendSessionKeychainStorage::load()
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

void BackendSessionKeychainStorage::store(const QString& key, const QByteArray& value)
{
    m_values[key] = value;
    scheduleWrite(key, value);
}

std::optional<QByteArray> BackendSessionKeychainStorage::retrieve(const QString& key)
{
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

void BackendSessionKeychainStorage::remove(const QString& key)
{
    m_values.erase(key);
    scheduleWrite(key, std::nullopt);
}

QCoro::Task<bool> BackendSessionKeychainStorage::erase(QString key)
{
    const std::optional<QByteArray> before = retrieve(key);
    m_values.erase(key);
    const EraseOutcome outcome = std::make_shared<std::optional<bool>>();
    scheduleWrite(key, std::nullopt, outcome);
    // The storage lives as long as the session that asks.
    while (!outcome->has_value())
        co_await qCoro(this, &BackendSessionKeychainStorage::writeAnswered);
    // Still there for the next launch, so it is this run's too, unless something newer came.
    if (!**outcome && before && !m_values.contains(key) && !m_pending.contains(key))
        m_values[key] = *before;
    co_return **outcome;
}

void BackendSessionKeychainStorage::scheduleWrite(const QString& key, std::optional<QByteArray> value,
                                                  EraseOutcome erase)
{
    PendingSecretWrites* const writes = m_keychain->pendingWrites();
    PendingWrite next{
        std::move(value), writes ? std::make_unique<PendingSecretWrites::Write>(*writes) : nullptr, {}};
    if (const auto replaced = m_pending.find(key); replaced != m_pending.end()) {
        // A later erase answers for the earlier; a value written over an erase undoes it.
        if (!next.value)
            next.erases = std::move(replaced->second.erases);
        else
            settleErases(replaced->second, false);
    }
    if (erase)
        next.erases.push_back(std::move(erase));
    m_pending[key] = std::move(next);
    // The writer may take the write (and answer it) before this returns.
    if (!m_writer.isRunning())
        m_writer = startTask(m_clock, this, QStringLiteral("keychain session write"),
                             [this](TaskContext) { return writePending(); });
}

void BackendSessionKeychainStorage::settleErases(PendingWrite& write, bool erased)
{
    if (write.erases.empty())
        return;
    for (const EraseOutcome& outcome : std::exchange(write.erases, {}))
        *outcome = erased;
    Q_EMIT writeAnswered();
}

QCoro::Task<> BackendSessionKeychainStorage::writePending()
{
    // A bounded keychain answers even after this storage (and it) went: nothing here is left.
    const QPointer<BackendSessionKeychainStorage> self(this);
    while (!m_pending.empty()) {
        auto next = m_pending.begin();
        const QString account = next->first;
        const std::optional<QByteArray> value = next->second.value;
        // Still counted while the store takes it.
        PendingWrite running = std::move(next->second);
        m_pending.erase(next);
        // A blank value erases the item.
        const QString text = value ? QString::fromUtf8(*value) : QString();
        const bool written = co_await m_keychain->setStringValue(text, account);
        if (!self)
            co_return;
        if (!written && value)
            qCWarning(lcBackend) << "the keychain did not take the session item" << account
                                 << "; it lasts until the program ends";
        else if (!written)
            qCWarning(lcBackend) << "the keychain did not erase the session item" << account
                                 << "; it is still there";
        settleErases(running, written);
        if (!self)
            co_return;
    }
    Q_EMIT writesSettled();
}

} // namespace plumora
