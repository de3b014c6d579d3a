#pragma once

#include <QStringList>

// GLib names a struct member `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libecal/libecal.h>
#pragma pop_macro("signals")

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plumora {

// One worker-thread visit to Evolution Data Server: its own GLib main context (pushed as the
// thread's default while it lives, so no GLib call waits on another thread's loop), the source
// registry and the clients it connects. Errors go to the log; a missing service leaves
// registry() null.
class EdsSession
{
public:
    explicit EdsSession(GCancellable* cancellable);
    ~EdsSession();

    EdsSession(const EdsSession&) = delete;
    EdsSession& operator=(const EdsSession&) = delete;

    static std::shared_ptr<GCancellable> newCancellable();

    ESourceRegistry* registry() const { return m_registry; }
    // Owned by the session.
    const std::vector<ESource*>& enabledSources(const char* extension);
    // The user's own e-mail addresses, from the mail accounts' identities.
    QStringList mailIdentityAddresses() const;
    // A new reference, or null (logged) when the source's backend does not open.
    ECalClient* connect(ESource* source, ECalClientSourceType type);

private:
    GMainContext* m_context;
    GCancellable* m_cancellable;
    ESourceRegistry* m_registry = nullptr;
    std::map<std::string, std::vector<ESource*>> m_sources;
};

} // namespace plumora
