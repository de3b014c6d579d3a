#pragma once

#include "PlumoraPlatformKit/SecretStore/PendingSecretWrites.h"
#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"
#include "PlumoraPlatformKit/SecretStore/SecretFallbackFile.h"
#include "PlumoraPlatformKit/SecretStore/SecretServiceProbe.h"

#include <QDBusConnection>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <map>
#include <optional>
#include <utility>

namespace plumora {

// What every desktop secret store of the program shares: the one fallback file, the writes in
// flight, and what the session bus said of the Secret Service (asked once per run). When secrets
// go to the file the person is told once per run (fileInUse), with a reason that names no value.
//
// While a call of the program's stores is left without an answer (a prompt nobody answers, a
// service that hangs), the service is "unanswered": every store then answers from the file at
// once, since the Secret Service takes one request at a time and the next would wait behind it.
// A read of an entry the file lacks is then unavailable, never "no entry": the service may hold
// it. What the stores keep in the file meanwhile is remembered per service, for them to move
// into the service once it answers again. Main thread; outlives the stores.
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

    // What the bus said of the service, once it has been asked.
    const std::optional<SecretServiceState>& knownServiceState() const { return m_state; }
    // The person made the default collection the service asked for: writes no longer ask.
    void noteDefaultCollectionMade();

    // Why a call is left without an answer.
    enum class Unanswered {
        // It went past its time.
        timedOut,
        // It asks the person for a new keyring's password, which may come late or never.
        askingForKeyring,
    };
    // A call of ours is left without an answer; the service is unanswered until every such call
    // has ended. The file is in use then; a time-out is told once per run (serviceStoppedAnswering).
    void callLeftUnanswered(Unanswered why);
    // Such a call ended: `answered` when the service took or gave the value. Once none is left
    // and one of them was answered, serviceAnswersAgain() is emitted.
    void unansweredCallEnded(bool answered);
    bool serviceUnanswered() const { return m_unansweredCalls > 0; }
    // A call went past its time at some point of this run.
    bool stoppedAnsweringThisRun() const { return m_toldUnanswered; }

    // The file's answer while the service is unanswered: its entry, else unavailable.
    SecretLookup keptLookup(const QString& service, const QString& account);
    // Keeps the value (a blank one erases the file's entry) while the service is unanswered,
    // to be moved into the service later; false when the file cannot be written.
    bool keepWhileUnanswered(const QString& service, const QString& account, const QString& value);
    // What was kept for `service` while unanswered, per account: the value, or none for an
    // erasure. Forgotten as it is taken.
    std::map<QString, std::optional<QString>> takeKeptWhileUnanswered(const QString& service);

Q_SIGNALS:
    void fileInUse(const QString& reason);
    // A malformed fallback file was moved to `movedTo` (empty when it could not be moved).
    void fileSetAside(const QString& movedTo, const QString& reason);
    void serviceStateKnown();
    // Once per run, the first time a call is left unanswered.
    void serviceStoppedAnswering();
    // Every call left unanswered has ended and the service answered one: time to move what was
    // kept meanwhile.
    void serviceAnswersAgain();

private:
    SecretFallbackFile m_file;
    PendingSecretWrites m_writes;
    QDBusConnection m_bus;
    std::chrono::milliseconds m_probeTimeout;
    std::optional<SecretServiceState> m_state;
    bool m_probing = false;
    std::optional<QString> m_fileInUseReason;
    std::optional<SecretFallbackFile::SetAside> m_setAside;
    int m_unansweredCalls = 0;
    bool m_answeredLate = false;
    bool m_toldUnanswered = false;
    std::map<std::pair<QString, QString>, std::optional<QString>> m_keptWhileUnanswered;
};

} // namespace plumora
