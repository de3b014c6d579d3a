#pragma once

#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>

#include <map>

namespace plumora {

// An in-memory store. Tests can plant raw entries (blank or not yet trimmed) and make it
// unreachable, as a desktop without a secret service is.
class SimSecretStore final : public PlumoraSecretStore
{
    Q_OBJECT

public:
    using PlumoraSecretStore::PlumoraSecretStore;

    QCoro::Task<std::optional<QString>> stringValue(QString account) override;
    QCoro::Task<bool> setStringValue(QString value, QString account) override;
    QCoro::Task<SecretLookup> lookup(QString account) override;

    // The entry exactly as stored, for checking what was written.
    std::optional<QByteArray> rawEntry(const QString& account) const;
    void setRawEntry(const QString& account, const QByteArray& data);
    // Unreachable: reads give none and writes false, and unavailable() is emitted once.
    void setReachable(bool reachable) { m_reachable = reachable; }
    // How many entries the store holds (one per account, never duplicates).
    std::size_t entryCount() const { return m_entries.size(); }

private:
    bool reachable();

    std::map<QString, QByteArray> m_entries;
    bool m_reachable = true;
    bool m_toldUnavailable = false;
};

} // namespace plumora
