#include "PlumoraPlatformKit/SecretStore/DesktopSecretStore.h"

#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"
#include "PlumoraPlatformKit/SecretStore/SecretText.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace plumora {

namespace {

// Why secrets are in the file; none names a value.
const QString kNoServiceReason = QStringLiteral("no Secret Service runs on the session bus");
const QString kNoKeyringReason = QStringLiteral("no keyring was made when the desktop asked for one");
const QString kRefusedReason = QStringLiteral("the Secret Service refused to store them");
const QString kInFileReason = QStringLiteral("they were kept there when no Secret Service could take them");

// QtKeychain's Secret Service backend hands the job to libsecret, which calls back into it when
// the service answers, however late. So a job is never deleted before it has finished: it has
// no parent (the store may go first) and, when its wait times out, deletes itself once it ends.
template <typename JobType> JobType* makeKeychainJob(const QString& serviceName, const QString& account)
{
    auto* job = new JobType(serviceName);
    job->setAutoDelete(false);
    // Never write secrets into a plain file when no secret service answers.
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

} // namespace

DesktopSecretStore::DesktopSecretStore(QString serviceName, std::chrono::milliseconds timeout,
                                       QObject* parent)
    : PlumoraSecretStore(parent), m_serviceName(std::move(serviceName)), m_keyringService(m_serviceName),
      m_timeout(timeout)
{
}

DesktopSecretStore::~DesktopSecretStore() = default;

QCoro::Task<bool> DesktopSecretStore::run(QKeychain::Job* job)
{
    QPointer<DesktopSecretStore> store(this);
    // start() only queues the job, so the wait below is in place before it can finish.
    job->start();
    const bool done = (co_await qCoro(job, &QKeychain::Job::finished, m_timeout)).has_value();
    if (done) {
        // Read by the caller before control returns to the event loop.
        job->deleteLater();
    } else {
        // A prompt may still be open, or the service may answer yet; the service takes one
        // request at a time, so until then every store answers from the file.
        if (const std::shared_ptr<SecretStoreFallback> fallback = store ? store->m_fallback : nullptr) {
            fallback->callLeftUnanswered(SecretStoreFallback::Unanswered::timedOut);
            connect(job, &QKeychain::Job::finished, job, [fallback, job] {
                fallback->unansweredCallEnded(job->error() == QKeychain::NoError ||
                                              job->error() == QKeychain::EntryNotFound);
            });
        }
        connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
    }
    // The store may have gone while the job ran; the callers then touch neither.
    if (!store)
        co_return false;
    if (!done)
        reportUnavailable(QStringLiteral("the secret service did not answer in time"));
    co_return done;
}

DesktopSecretStore::DesktopSecretStore(QString serviceName, std::shared_ptr<SecretStoreFallback> fallback,
                                       std::chrono::milliseconds timeout, QObject* parent)
    : DesktopSecretStore(std::move(serviceName), SecretProfile{}, std::move(fallback), timeout, parent)
{
}

DesktopSecretStore::DesktopSecretStore(QString serviceName, SecretProfile profile,
                                       std::shared_ptr<SecretStoreFallback> fallback,
                                       std::chrono::milliseconds timeout, QObject* parent)
    : PlumoraSecretStore(parent), m_serviceName(std::move(serviceName)), m_profile(std::move(profile)),
      m_keyringService(m_profile.keyringService(m_serviceName)), m_fallback(std::move(fallback)),
      m_timeout(timeout)
{
    if (m_fallback)
        connect(m_fallback.get(), &SecretStoreFallback::serviceAnswersAgain, this,
                [this] { const QCoro::Task<> moving = moveKeptIntoService(); });
}

QCoro::Task<DesktopSecretStore::KeychainAnswer> DesktopSecretStore::keychainLookup(QString account)
{
    auto* job = makeKeychainJob<QKeychain::ReadPasswordJob>(m_keyringService, account);
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<bool> running = run(job);
    if (!co_await std::move(running))
        co_return KeychainAnswer{{SecretLookup::Outcome::unavailable, {}}, false};
    if (job->error() == QKeychain::EntryNotFound) {
        if (!m_profile.adoptsUnkeyedEntries)
            co_return KeychainAnswer{{SecretLookup::Outcome::notFound, {}}, false};
        QCoro::Task<KeychainAnswer> adopting = adoptUnkeyedItem(account);
        co_return co_await std::move(adopting);
    }
    if (job->error() != QKeychain::NoError) {
        const bool noBackend = job->error() == QKeychain::NoBackendAvailable;
        reportUnavailable(QStringLiteral("no secret service answered (%1)").arg(job->errorString()));
        co_return KeychainAnswer{{SecretLookup::Outcome::unavailable, {}}, noBackend};
    }
    const std::optional<QString> value = SecretText::fromStoredBytes(job->binaryData());
    if (!value)
        co_return KeychainAnswer{{SecretLookup::Outcome::notFound, {}}, false};
    co_return KeychainAnswer{{SecretLookup::Outcome::found, *value}, false};
}

QCoro::Task<DesktopSecretStore::KeychainAnswer> DesktopSecretStore::adoptUnkeyedItem(QString account)
{
    QPointer<DesktopSecretStore> store(this);
    auto* job = makeKeychainJob<QKeychain::ReadPasswordJob>(m_serviceName, account);
    QCoro::Task<bool> running = run(job);
    if (!co_await std::move(running))
        co_return KeychainAnswer{{SecretLookup::Outcome::unavailable, {}}, false};
    if (job->error() == QKeychain::EntryNotFound)
        co_return KeychainAnswer{{SecretLookup::Outcome::notFound, {}}, false};
    // An old item that exists but cannot be read now is not "none": nothing may be made over it.
    if (job->error() != QKeychain::NoError)
        co_return KeychainAnswer{{SecretLookup::Outcome::unavailable, {}}, false};
    const std::optional<QString> value = SecretText::fromStoredBytes(job->binaryData());
    if (!value)
        co_return KeychainAnswer{{SecretLookup::Outcome::notFound, {}}, false};
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<bool> keeping = keychainWrite(*value, account);
    if (co_await std::move(keeping) && store) {
        auto* removal = makeKeychainJob<QKeychain::DeletePasswordJob>(m_serviceName, account);
        QCoro::Task<bool> removing = run(removal);
        co_await std::move(removing);
        qCInfo(lcPlatform) << "a secret stored before secrets named their profile now belongs to this one:"
                           << account;
    }
    co_return KeychainAnswer{{SecretLookup::Outcome::found, *value}, false};
}

QCoro::Task<std::optional<QString>> DesktopSecretStore::stringValue(QString account)
{
    const SecretLookup found = co_await lookup(std::move(account));
    if (found.outcome != SecretLookup::Outcome::found)
        co_return std::nullopt;
    co_return found.value;
}

QCoro::Task<SecretLookup> DesktopSecretStore::lookup(QString account)
{
    if (!m_fallback) {
        const KeychainAnswer answer = co_await keychainLookup(std::move(account));
        co_return answer.lookup;
    }
    const std::shared_ptr<SecretStoreFallback> fallback = m_fallback;
    QPointer<DesktopSecretStore> store(this);
    if (const std::optional<QString> kept = fallback->file().value(m_serviceName, account)) {
        fallback->noteFileInUse(kInFileReason);
        co_return SecretLookup{SecretLookup::Outcome::found, *kept};
    }
    fallback->reportSetAside();
    const SecretServiceState state = co_await fallback->serviceState();
    if (!store)
        co_return SecretLookup{SecretLookup::Outcome::unavailable, {}};
    if (state == SecretServiceState::absent) {
        fallback->noteFileInUse(kNoServiceReason);
        co_return SecretLookup{SecretLookup::Outcome::notFound, {}};
    }
    if (fallback->serviceUnanswered())
        co_return fallback->keptLookup(m_serviceName, account);
    const KeychainAnswer answer = co_await keychainLookup(account);
    if (!store)
        co_return SecretLookup{SecretLookup::Outcome::unavailable, {}};
    // Nothing can reach a secret service at all: what the file does not hold does not exist.
    if (answer.lookup.outcome == SecretLookup::Outcome::unavailable && answer.noBackend) {
        fallback->noteFileInUse(kNoServiceReason);
        co_return SecretLookup{SecretLookup::Outcome::notFound, {}};
    }
    co_return answer.lookup;
}

QCoro::Task<bool> DesktopSecretStore::keychainWrite(QString trimmed, QString account)
{
    if (trimmed.isEmpty()) {
        auto* job = makeKeychainJob<QKeychain::DeletePasswordJob>(m_keyringService, account);
        // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
        QCoro::Task<bool> running = run(job);
        if (!co_await std::move(running))
            co_return false;
        if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
            co_return true;
        reportUnavailable(QStringLiteral("no secret service answered (%1)").arg(job->errorString()));
        co_return false;
    }
    auto* job = makeKeychainJob<QKeychain::WritePasswordJob>(m_keyringService, account);
    job->setTextData(trimmed);
    QCoro::Task<bool> running = run(job);
    if (!co_await std::move(running))
        co_return false;
    if (job->error() == QKeychain::NoError)
        co_return true;
    reportUnavailable(QStringLiteral("no secret service answered (%1)").arg(job->errorString()));
    co_return false;
}

bool DesktopSecretStore::fallbackWrite(const QString& trimmed, const QString& account, const QString& reason)
{
    if (!m_fallback->file().setValue(m_serviceName, account, trimmed)) {
        qCWarning(lcPlatform)
            << "the secrets file cannot be written; the secret lasts until the program ends";
        return false;
    }
    m_fallback->noteFileInUse(reason);
    return true;
}

QCoro::Task<bool> DesktopSecretStore::setStringValue(QString value, QString account)
{
    const QString trimmed = value.trimmed();
    if (!m_fallback) {
        const bool written = co_await keychainWrite(trimmed, std::move(account));
        co_return written;
    }
    const std::shared_ptr<SecretStoreFallback> fallback = m_fallback;
    const PendingSecretWrites::Write inFlight(fallback->writes());
    QPointer<DesktopSecretStore> store(this);
    fallback->reportSetAside();
    const SecretServiceState state = co_await fallback->serviceState();
    if (!store)
        co_return false;
    if (fallback->serviceUnanswered())
        co_return fallback->keepWhileUnanswered(m_serviceName, account, trimmed);

    if (trimmed.isEmpty()) {
        const bool leftFile = fallback->file().remove(m_serviceName, account);
        if (state == SecretServiceState::absent)
            co_return leftFile;
        const QString erase;
        const bool leftService = co_await keychainWrite(erase, account);
        co_return leftFile&& leftService;
    }

    if (state == SecretServiceState::absent) {
        co_return fallbackWrite(trimmed, account, kNoServiceReason);
    }
    if (state == SecretServiceState::noDefaultCollection) {
        // The write below asks the person for a new keyring's password: once per install only.
        if (fallback->file().flag(QString::fromLatin1(SecretStoreFallback::keyringCreationAskedFlag))) {
            co_return fallbackWrite(trimmed, account, kNoKeyringReason);
        }
        fallback->file().setFlag(QString::fromLatin1(SecretStoreFallback::keyringCreationAskedFlag));
        // The person may take long to answer, or never: the value is kept meanwhile.
        fallback->callLeftUnanswered(SecretStoreFallback::Unanswered::askingForKeyring);
        if (!fallbackWrite(trimmed, account, kNoKeyringReason)) {
            fallback->unansweredCallEnded(false);
            co_return false;
        }
        const QCoro::Task<> asking = askForKeyring(trimmed, account);
        co_return true;
    }
    const bool written = co_await keychainWrite(trimmed, account);
    if (!store)
        co_return false;
    // The file's entry would otherwise hide the newer value in the service; one written since
    // this write began is newer still and stays.
    if (written && (fallback->file().value(m_serviceName, account) != trimmed ||
                    fallback->file().remove(m_serviceName, account)))
        co_return true;
    co_return fallbackWrite(trimmed, account,
                            state == SecretServiceState::noDefaultCollection ? kNoKeyringReason
                                                                             : kRefusedReason);
}

QCoro::Task<> DesktopSecretStore::askForKeyring(QString trimmed, QString account)
{
    const std::shared_ptr<SecretStoreFallback> fallback = m_fallback;
    const QString service = m_serviceName;
    auto* job = makeKeychainJob<QKeychain::WritePasswordJob>(m_keyringService, account);
    job->setTextData(trimmed);
    job->start();
    // No time limit: nothing waits on this but the move into the keyring.
    co_await qCoro(job, &QKeychain::Job::finished);
    const bool made = job->error() == QKeychain::NoError;
    job->deleteLater();
    if (made) {
        fallback->noteDefaultCollectionMade();
        if (fallback->file().value(service, account) == trimmed)
            fallback->file().remove(service, account);
    }
    fallback->unansweredCallEnded(made);
}

QCoro::Task<> DesktopSecretStore::moveKeptIntoService()
{
    const std::shared_ptr<SecretStoreFallback> fallback = m_fallback;
    // A write would ask the person for a keyring again: what was kept stays in the file.
    if (fallback->knownServiceState() != SecretServiceState::ready)
        co_return;
    QPointer<DesktopSecretStore> store(this);
    const QString service = m_serviceName;
    for (const auto& [account, kept] : fallback->takeKeptWhileUnanswered(service)) {
        // Each entry is checked again after every wait: a later write may have changed it.
        if (!store || fallback->serviceUnanswered())
            co_return;
        const std::optional<QString> inFile = fallback->file().value(service, account);
        if (!kept) {
            if (!inFile)
                co_await keychainWrite(QString(), account);
            continue;
        }
        if (inFile != kept)
            continue;
        const KeychainAnswer held = co_await keychainLookup(account);
        if (!store)
            co_return;
        if (held.lookup.outcome == SecretLookup::Outcome::unavailable)
            continue;
        // Never written over: the file keeps the newer value, and reads find it first.
        if (held.lookup.outcome == SecretLookup::Outcome::found && held.lookup.value != *kept) {
            qCInfo(lcPlatform) << "the Secret Service holds another value for" << account
                               << "- the file keeps the newer one";
            continue;
        }
        if (held.lookup.outcome == SecretLookup::Outcome::notFound) {
            // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
            QCoro::Task<bool> writing = keychainWrite(*kept, account);
            if (!co_await std::move(writing))
                continue;
        }
        if (fallback->file().value(service, account) == kept)
            fallback->file().remove(service, account);
    }
}

PendingSecretWrites* DesktopSecretStore::pendingWrites()
{
    return m_fallback ? &m_fallback->writes() : nullptr;
}

void DesktopSecretStore::reportUnavailable(const QString& reason)
{
    if (std::exchange(m_toldUnavailable, true))
        return;
    qCWarning(lcPlatform).noquote() << "secret store unavailable:" << reason
                                    << "- secrets stay where they are until it answers";
    emit unavailable(reason);
}

} // namespace plumora
