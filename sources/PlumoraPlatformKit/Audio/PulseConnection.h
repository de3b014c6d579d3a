#pragma once

#include <QString>

#include <pulse/pulseaudio.h>

namespace plumora {

// One libpulse context on a threaded main loop of its own. The state callback, and whatever it
// subscribes to, runs on that loop's thread. Made connected but not yet running, so the owner
// can take `context()` before the first callback; `start()` runs it. The destructor detaches the
// callbacks under the loop's lock before it stops and frees the loop.
class PulseConnection
{
public:
    PulseConnection(pa_context_notify_cb_t onState, void* state);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    pa_context* context() const { return m_context; }
    // Why the connect call was refused at once (no sound server to reach); empty when taken.
    const QString& connectError() const { return m_connectError; }
    void start();

private:
    pa_threaded_mainloop* m_mainloop = nullptr;
    pa_context* m_context = nullptr;
    QString m_connectError;
};

// A property of a stream or device; empty when it or the list is missing.
QString pulseProperty(const pa_proplist* properties, const char* key);

} // namespace plumora
