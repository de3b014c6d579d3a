#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"

#include "PlumoraPlatformKit/SecretStore/SecretText.h"

namespace plumora {

bool SimSecretStore::reachable()
{
    if (!m_reachable && !std::exchange(m_toldUnavailable, true))
        emit unavailable(QStringLiteral("the secret store is unreachable"));
    return m_reachable;
}

QCoro::Task<std::optional<QString>> SimSecretStore::stringValue(QString account)
{
    if (!reachable())
        co_return std::nullopt;
    const auto entry = m_entries.find(account);
    if (entry == m_entries.end())
        co_return std::nullopt;
    co_return SecretText::fromStoredBytes(entry->second);
}

QCoro::Task<bool> SimSecretStore::setStringValue(QString value, QString account)
{
    if (!reachable())
        co_return false;
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        m_entries.erase(account);
    else
        m_entries[account] = trimmed.toUtf8();
    co_return true;
}

QCoro::Task<SecretLookup> SimSecretStore::lookup(QString account)
{
    if (!reachable())
        co_return SecretLookup{SecretLookup::Outcome::unavailable, {}};
    const auto entry = m_entries.find(account);
    const std::optional<QString> value =
        entry == m_entries.end() ? std::nullopt : SecretText::fromStoredBytes(entry->second);
    if (!value)
        co_return SecretLookup{SecretLookup::Outcome::notFound, {}};
    co_return SecretLookup{SecretLookup::Outcome::found, *value};
}

std::optional<QByteArray> SimSecretStore::rawEntry(const QString& account) const
{
    const auto entry = m_entries.find(account);
    if (entry == m_entries.end())
        return std::nullopt;
    return entry->second;
}

void SimSecretStore::setRawEntry(const QString& account, const QByteArray& data)
{
    m_entries[account] = data;
}

} // namespace plumora
