#include "PlumoraPlatformKit/SecretStore/PendingSecretWrites.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace plumora {

PendingSecretWrites::Write::Write(PendingSecretWrites& writes) : m_writes(writes)
{
    ++m_writes.m_count;
}

PendingSecretWrites::Write::~Write()
{
    if (--m_writes.m_count == 0)
        Q_EMIT m_writes.becameIdle();
}

QCoro::Task<> PendingSecretWrites::settled()
{
    QPointer<PendingSecretWrites> self(this);
    while (self && self->m_count > 0)
        co_await qCoro(this, &PendingSecretWrites::becameIdle);
}

} // namespace plumora
