#pragma once

#include <QStringList>

// GLib names a struct member `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libecal/libecal.h>
#pragma pop_macro("signals")

#include <memory>
#include <vector>

namespace plumora {

// One visit to Evolution Data Server on a worker thread (libedataserver's blocking calls run
// their own main loops there, never on the Qt main thread): the source registry, opened once the
// service is found on the session bus, and the calendars it lists. Errors go to the log. Only
// the thread that made it may use it.
class EdsSession
{
public:
    EdsSession();
    ~EdsSession();

    EdsSession(const EdsSession&) = delete;
    EdsSession& operator=(const EdsSession&) = delete;

    // The registry, opened now if it is not yet; null while the service is not there.
    ESourceRegistry* registry(GCancellable* cancellable);
    // The enabled sources with `extension`, as they are now.
    std::vector<std::shared_ptr<ESource>> enabledSources(const char* extension) const;
    // The user's own e-mail addresses, from the mail accounts' identities.
    QStringList mailIdentityAddresses() const;
    // A new reference, or null (logged) when the source's backend does not open.
    static ECalClient* connect(ESource* source, ECalClientSourceType type, GCancellable* cancellable);

private:
    static bool serviceAvailable(GCancellable* cancellable);

    ESourceRegistry* m_registry = nullptr;
};

} // namespace plumora
