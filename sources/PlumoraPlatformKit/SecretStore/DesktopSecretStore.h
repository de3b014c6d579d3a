#pragma once

#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"
#include "PlumoraPlatformKit/SecretStore/SecretProfile.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace QKeychain {
class Job;
}

namespace plumora {

class SecretStoreFallback;

// The desktop's secret service (the freedesktop Secret Service, through QtKeychain), one item
// per account under one service name, which names the profile the store belongs to
// (SecretProfile): the login's keyring serves every home. An item from before items named their
// profile is read once by the profile that takes such items over, which then keeps it under its
// own name and removes the old one. QtKeychain's own plain-text fallback stays off.
//
// With a fallback (the program's one 0600 file), secrets go to the file when the session bus has
// no Secret Service, when a write is refused, or when the service has no default collection and
// the person was already asked once on this install to make a keyring (so no password prompt
// comes at every launch). An entry in the file is the newest: a write the service takes removes
// it from the file. A lookup the service cannot answer while it runs stays "unavailable", so no
// caller makes a new secret over one the service may still hold.
//
// While the service is unanswered (SecretStoreFallback), reads and writes go to the file at once;
// what was written meanwhile moves into the service once it answers again, unless the service
// holds another value there (then the file keeps it, and it stays the newest). The one write that
// asks the person for a new keyring never waits for them: the value goes to the file first and
// moves into the keyring if one is made.
//
// Without a fallback, reads give none and writes false when no service answers. Either way
// unavailable() is emitted once with a warning in the log. A request still running when the
// store goes ends as unanswered.
class DesktopSecretStore final : public PlumoraSecretStore
{
    Q_OBJECT

public:
    static constexpr auto defaultServiceName = "com.plumora.fablewisp";

    explicit DesktopSecretStore(QString serviceName = QString::fromLatin1(defaultServiceName),
                                std::chrono::milliseconds timeout = std::chrono::seconds(30),
                                QObject* parent = nullptr);
    // `fallback` is shared by every store of the program and outlives them. Its items belong to
    // no profile.
    DesktopSecretStore(QString serviceName, std::shared_ptr<SecretStoreFallback> fallback,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30),
                       QObject* parent = nullptr);
    // Items of `profile`.
    DesktopSecretStore(QString serviceName, SecretProfile profile,
                       std::shared_ptr<SecretStoreFallback> fallback,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30),
                       QObject* parent = nullptr);
    ~DesktopSecretStore() override;

    QCoro::Task<std::optional<QString>> stringValue(QString account) override;
    QCoro::Task<bool> setStringValue(QString value, QString account) override;
    QCoro::Task<SecretLookup> lookup(QString account) override;
    // The fallback's count, shared by every store of the program; none without a fallback.
    PendingSecretWrites* pendingWrites() override;
    const std::shared_ptr<SecretStoreFallback>& fallback() const { return m_fallback; }
    const SecretProfile& profile() const { return m_profile; }

private:
    // What the service itself answered.
    struct KeychainAnswer
    {
        SecretLookup lookup;
        // No backend at all (no Secret Service reachable): the file may stand in for it.
        bool noBackend = false;
    };
    // Runs the job to its end (or the time-out); false when it timed out.
    QCoro::Task<bool> run(QKeychain::Job* job);
    // Writes the value that asks for a new keyring, waiting as long as the person takes; ends the
    // unanswered call its caller began.
    QCoro::Task<> askForKeyring(QString trimmed, QString account);
    // Moves what the file kept while the service was unanswered into it.
    QCoro::Task<> moveKeptIntoService();
    QCoro::Task<KeychainAnswer> keychainLookup(QString account);
    // The item of `account` from before items named their profile, taken over: kept under the
    // profile's name, then removed. Not found when there is none.
    QCoro::Task<KeychainAnswer> adoptUnkeyedItem(QString account);
    QCoro::Task<bool> keychainWrite(QString trimmed, QString account);
    bool fallbackWrite(const QString& trimmed, const QString& account, const QString& reason);
    void reportUnavailable(const QString& reason);

    // The fallback file's name for the store's items; the keyring's names the profile too.
    QString m_serviceName;
    SecretProfile m_profile;
    QString m_keyringService;
    std::shared_ptr<SecretStoreFallback> m_fallback;
    std::chrono::milliseconds m_timeout;
    bool m_toldUnavailable = false;
};

} // namespace plumora
