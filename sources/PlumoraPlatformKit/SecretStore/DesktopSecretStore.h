#pragma once

#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"

#include <qcoro/qcorotask.h>

#include <chrono>

namespace QKeychain {
class Job;
}

namespace plumora {

// The desktop's secret service (the freedesktop Secret Service, through QtKeychain), one item
// per account under one service name. QtKeychain's plain-text fallback stays off: without a
// secret service, reads give none and writes false, and unavailable() is emitted once with a
// warning in the log. A request still running when the store goes ends as unanswered.
class DesktopSecretStore final : public PlumoraSecretStore
{
    Q_OBJECT

public:
    static constexpr auto defaultServiceName = "com.plumora.fablewisp";

    explicit DesktopSecretStore(QString serviceName = QString::fromLatin1(defaultServiceName),
                                std::chrono::milliseconds timeout = std::chrono::seconds(30),
                                QObject* parent = nullptr);
    ~DesktopSecretStore() override;

    QCoro::Task<std::optional<QString>> stringValue(QString account) override;
    QCoro::Task<bool> setStringValue(QString value, QString account) override;
    QCoro::Task<SecretLookup> lookup(QString account) override;

private:
    // Runs the job to its end (or the time-out); false when it timed out.
    QCoro::Task<bool> run(QKeychain::Job* job);
    void reportUnavailable(const QString& reason);

    QString m_serviceName;
    std::chrono::milliseconds m_timeout;
    bool m_toldUnavailable = false;
};

} // namespace plumora
