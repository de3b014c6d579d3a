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
