#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"

#include "PlumoraPlatformKit/Logging.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace plumora {

namespace {

const QString kUnansweredReason = QStringLiteral("the Secret Service did not answer in time");
const QString kAskingReason =
    QStringLiteral("the desktop asks for a new keyring, and nobody has made it yet");

} // namespace

SecretStoreFallback::SecretStoreFallback(QString applicationSupport, QDBusConnection bus,
                                         std::chrono::milliseconds probeTimeout, QObject* parent)
    : QObject(parent), m_file(std::move(applicationSupport)), m_bus(std::move(bus)),
      m_probeTimeout(probeTimeout)
{
}

QCoro::Task<SecretServiceState> SecretStoreFallback::serviceState()
{
    QPointer<SecretStoreFallback> self(this);
    while (m_probing && !m_state) {
        co_await qCoro(this, &SecretStoreFallback::serviceStateKnown);
        if (!self)
            co_return SecretServiceState::noAnswer;
    }
    if (m_state)
        co_return *m_state;
    m_probing = true;
    const SecretServiceState state = co_await probeSecretService(m_bus, m_probeTimeout);
    if (!self)
        co_return state;
    m_probing = false;
    m_state = state;
    Q_EMIT serviceStateKnown();
    co_return state;
}

void SecretStoreFallback::noteFileInUse(const QString& reason)
{
    reportSetAside();
    if (m_fileInUseReason)
        return;
    m_fileInUseReason = reason;
    qCWarning(lcPlatform).noquote() << "secrets are kept in" << m_file.path()
                                    << "protected by file permissions only:" << reason;
    Q_EMIT fileInUse(reason);
}

void SecretStoreFallback::reportSetAside()
{
    if (const std::optional<SecretFallbackFile::SetAside> setAside = m_file.takeSetAside()) {
        m_setAside = setAside;
        Q_EMIT fileSetAside(setAside->movedTo, setAside->reason);
    }
}

void SecretStoreFallback::noteDefaultCollectionMade()
{
    m_state = SecretServiceState::ready;
}

void SecretStoreFallback::callLeftUnanswered(Unanswered why)
{
    ++m_unansweredCalls;
    if (why == Unanswered::askingForKeyring) {
        noteFileInUse(kAskingReason);
        return;
    }
    const bool first = !std::exchange(m_toldUnanswered, true);
    if (first)
        qCWarning(lcPlatform).noquote() << "the Secret Service did not answer in time; secrets are kept in"
                                        << m_file.path() << "until it does";
    noteFileInUse(kUnansweredReason);
    if (first)
        Q_EMIT serviceStoppedAnswering();
}

void SecretStoreFallback::unansweredCallEnded(bool answered)
{
    if (m_unansweredCalls == 0)
        return;
    m_answeredLate = m_answeredLate || answered;
    if (--m_unansweredCalls > 0)
        return;
    if (std::exchange(m_answeredLate, false)) {
        qCInfo(lcPlatform) << "the Secret Service answers again";
        Q_EMIT serviceAnswersAgain();
    }
}

SecretLookup SecretStoreFallback::keptLookup(const QString& service, const QString& account)
{
    if (const std::optional<QString> kept = m_file.value(service, account))
        return SecretLookup{SecretLookup::Outcome::found, *kept};
    return SecretLookup{SecretLookup::Outcome::unavailable, {}};
}

bool SecretStoreFallback::keepWhileUnanswered(const QString& service, const QString& account,
                                              const QString& value)
{
    const QString trimmed = value.trimmed();
    const bool kept =
        trimmed.isEmpty() ? m_file.remove(service, account) : m_file.setValue(service, account, trimmed);
    if (!kept) {
        qCWarning(lcPlatform)
            << "the secrets file cannot be written; the secret lasts until the program ends";
        return false;
    }
    m_keptWhileUnanswered[{service, account}] =
        trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    noteFileInUse(kUnansweredReason);
    return true;
}

std::map<QString, std::optional<QString>> SecretStoreFallback::takeKeptWhileUnanswered(const QString& service)
{
    std::map<QString, std::optional<QString>> accounts;
    for (auto kept = m_keptWhileUnanswered.begin(); kept != m_keptWhileUnanswered.end();) {
        if (kept->first.first == service) {
            accounts.emplace(kept->first.second, kept->second);
            kept = m_keptWhileUnanswered.erase(kept);
        } else {
            ++kept;
        }
    }
    return accounts;
}

} // namespace plumora
