#include "PlumoraPlatformKit/SecretStore/DesktopSecretStore.h"

#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/SecretStore/SecretText.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace plumora {

namespace {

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
    : PlumoraSecretStore(parent), m_serviceName(std::move(serviceName)), m_timeout(timeout)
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
        // A prompt may still be open, or the service may answer yet.
        connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
    }
    // The store may have gone while the job ran; the callers then touch neither.
    if (!store)
        co_return false;
    if (!done)
        reportUnavailable(QStringLiteral("the secret service did not answer in time"));
    co_return done;
}

QCoro::Task<std::optional<QString>> DesktopSecretStore::stringValue(QString account)
{
    auto* job = makeKeychainJob<QKeychain::ReadPasswordJob>(m_serviceName, account);
    if (!co_await run(job))
        co_return std::nullopt;
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError) {
        reportUnavailable(QStringLiteral("no secret service answered (%1)").arg(job->errorString()));
        co_return std::nullopt;
    }
    co_return SecretText::fromStoredBytes(job->binaryData());
}

QCoro::Task<SecretLookup> DesktopSecretStore::lookup(QString account)
{
    auto* job = makeKeychainJob<QKeychain::ReadPasswordJob>(m_serviceName, account);
    if (!co_await run(job))
        co_return SecretLookup{SecretLookup::Outcome::unavailable, {}};
    if (job->error() == QKeychain::EntryNotFound)
        co_return SecretLookup{SecretLookup::Outcome::notFound, {}};
    if (job->error() != QKeychain::NoError) {
        reportUnavailable(QStringLiteral("no secret service answered (%1)").arg(job->errorString()));
        co_return SecretLookup{SecretLookup::Outcome::unavailable, {}};
    }
    const std::optional<QString> value = SecretText::fromStoredBytes(job->binaryData());
    if (!value)
        co_return SecretLookup{SecretLookup::Outcome::notFound, {}};
    co_return SecretLookup{SecretLookup::Outcome::found, *value};
}

QCoro::Task<bool> DesktopSecretStore::setStringValue(QString value, QString account)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty()) {
        auto* job = makeKeychainJob<QKeychain::DeletePasswordJob>(m_serviceName, account);
        if (!co_await run(job))
            co_return false;
        if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
            co_return true;
        reportUnavailable(QStringLiteral("no secret service answered (%1)").arg(job->errorString()));
        co_return false;
    }
    auto* job = makeKeychainJob<QKeychain::WritePasswordJob>(m_serviceName, account);
    job->setTextData(trimmed);
    if (!co_await run(job))
        co_return false;
    if (job->error() == QKeychain::NoError)
        co_return true;
    reportUnavailable(QStringLiteral("no secret service answered (%1)").arg(job->errorString()));
    co_return false;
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
