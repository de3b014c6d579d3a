#include "PlumoraPlatformKit/Audio/PulseConnection.h"

namespace plumora {

PulseConnection::PulseConnection(pa_context_notify_cb_t onState, void* state)
    : m_mainloop(pa_threaded_mainloop_new()),
      m_context(pa_context_new(pa_threaded_mainloop_get_api(m_mainloop), "Fablewisp"))
{
    pa_context_set_state_callback(m_context, onState, state);
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        m_connectError = QString::fromUtf8(pa_strerror(pa_context_errno(m_context)));
}

PulseConnection::~PulseConnection()
{
    pa_threaded_mainloop_lock(m_mainloop);
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_threaded_mainloop_unlock(m_mainloop);
    pa_threaded_mainloop_stop(m_mainloop);
    pa_context_unref(m_context);
    pa_threaded_mainloop_free(m_mainloop);
}

void PulseConnection::start()
{
    pa_threaded_mainloop_start(m_mainloop);
}

QString pulseProperty(const pa_proplist* properties, const char* key)
{
    const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

} // namespace plumora
