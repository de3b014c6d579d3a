#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"

#include "PlumoraPlatformKit/Logging.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace plumora {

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

} // namespace plumora
