#pragma once

#include "PlumoraPlatformKit/SecretStore/PendingSecretWrites.h"
#include "PlumoraPlatformKit/SecretStore/SecretFallbackFile.h"
#include "PlumoraPlatformKit/SecretStore/SecretServiceProbe.h"

#include <QDBusConnection>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace plumora {

// What every desktop secret store of the program shares: the one fallback file, the writes in
// flight, and what the session bus said of the Secret Service (asked once per run). When secrets
// go to the file the person is told once per run (fileInUse), with a reason that names no value.
// Main thread; outlives the stores.
class SecretStoreFallback : public QObject
{
    Q_OBJECT

public:
    // Remembered in the file: the person was asked once to make a keyring, so it is never asked
    // again on this install.
    static constexpr auto keyringCreationAskedFlag = "keyringCreationAsked";

    SecretStoreFallback(QString applicationSupport, QDBusConnection bus,
                        std::chrono::milliseconds probeTimeout = std::chrono::seconds(5),
                        QObject* parent = nullptr);

    SecretFallbackFile& file() { return m_file; }
    PendingSecretWrites& writes() { return m_writes; }

    // The bus's answer, asked on the first call; later calls (also ones made while it is asked)
    // get the same answer.
    QCoro::Task<SecretServiceState> serviceState();

    // Secrets went to the file: says so once per run.
    void noteFileInUse(const QString& reason);
    // Why secrets are in the file this run, once they are.
    const std::optional<QString>& fileInUseReason() const { return m_fileInUseReason; }
    // Reports a malformed file once it has been moved aside (call after the first use).
    void reportSetAside();
    // The malformed file this run set aside, once it has.
    const std::optional<SecretFallbackFile::SetAside>& setAside() const { return m_setAside; }

Q_SIGNALS:
    void fileInUse(const QString& reason);
    // A malformed fallback file was moved to `movedTo` (empty when it could not be moved).
    void fileSetAside(const QString& movedTo, const QString& reason);
    void serviceStateKnown();

private:
    SecretFallbackFile m_file;
    PendingSecretWrites m_writes;
    QDBusConnection m_bus;
    std::chrono::milliseconds m_probeTimeout;
    std::optional<SecretServiceState> m_state;
    bool m_probing = false;
    std::optional<QString> m_fileInUseReason;
    std::optional<SecretFallbackFile::SetAside> m_setAside;
};

} // namespace plumora
