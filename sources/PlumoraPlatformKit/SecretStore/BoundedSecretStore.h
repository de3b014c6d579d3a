#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace plumora {

class SecretStoreFallback;

// A secret store whose every call waits a bounded time for the store behind it, so that a
// prompt nobody answers or a service that hangs holds up no caller, start-up least of all.
//
// A call the store does not answer within `patience` is answered from the program's fallback
// file, and from then on, until the store has answered it after all, every call is (the
// fallback is "unanswered"): a read gives the file's entry or unavailable (never "no entry",
// as the store may hold one it could not give), a write is kept in the file and moved into the
// store once it answers again. The late answer itself is dropped. Main thread.
class BoundedSecretStore final : public PlumoraSecretStore
{
    Q_OBJECT

public:
    static constexpr Duration defaultPatience = std::chrono::seconds(3);

    struct Parts
    {
        // The store the calls go to; it outlives this one.
        PlumoraSecretStore& store;
        // Its entries' service name in the fallback file.
        QString serviceName;
        std::shared_ptr<SecretStoreFallback> fallback;
        Clock& clock;
        Duration patience = defaultPatience;
    };

    explicit BoundedSecretStore(Parts parts, QObject* parent = nullptr);
    ~BoundedSecretStore() override;

    QCoro::Task<std::optional<QString>> stringValue(QString account) override;
    QCoro::Task<bool> setStringValue(QString value, QString account) override;
    QCoro::Task<SecretLookup> lookup(QString account) override;
    PendingSecretWrites* pendingWrites() override { return m_store.pendingWrites(); }

private:
    PlumoraSecretStore& m_store;
    QString m_serviceName;
    std::shared_ptr<SecretStoreFallback> m_fallback;
    Clock& m_clock;
    Duration m_patience;
};

} // namespace plumora
