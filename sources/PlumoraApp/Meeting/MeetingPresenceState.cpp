#include "PlumoraApp/Meeting/MeetingPresenceState.h"

namespace plumora {

QString MeetingPresenceState::text() const
{
    const QString name = platform ? rawValue(*platform) : QString();
    const QString date = at.toString(Qt::ISODateWithMs);
    switch (phase) {
    case Phase::idle:
        break;
    case Phase::candidate:
        return QStringLiteral("candidate(%1, since: %2)").arg(name, date);
    case Phase::active:
        return QStringLiteral("active(%1, startedAt: %2)").arg(name, date);
    }
    return QStringLiteral("idle");
}

} // namespace plumora
