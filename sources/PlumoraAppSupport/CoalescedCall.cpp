#include "PlumoraAppSupport/CoalescedCall.h"

namespace plumora {

CoalescedCall::CoalescedCall(QObject* context, std::function<void()> action)
    : m_context(context), m_action(std::move(action))
{
}

void CoalescedCall::request()
{
    if (m_posted)
        return;
    m_posted = true;
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            m_posted = false;
            m_action();
        },
        Qt::QueuedConnection);
}

} // namespace plumora
