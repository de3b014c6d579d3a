#include "PlumoraApp/Gags/DoruEventsLayerModel.h"

#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Gags/DoruPeekSession.h"

namespace plumora {

DoruEventsLayerModel::DoruEventsLayerModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&parts.call, &DoruCallSession::callingChanged, this, &DoruEventsLayerModel::follow);
    connect(&parts.peek, &DoruPeekSession::peekChanged, this, &DoruEventsLayerModel::follow);
    m_performing = parts.call.calling() || parts.peek.peeking();
}

void DoruEventsLayerModel::follow()
{
    const bool performing = m_parts.call.calling() || m_parts.peek.peeking();
    if (performing == m_performing)
        return;
    m_performing = performing;
    Q_EMIT performingChanged();
}

} // namespace plumora
