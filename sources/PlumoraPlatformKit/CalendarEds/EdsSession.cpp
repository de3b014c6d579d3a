#include "PlumoraPlatformKit/CalendarEds/EdsSession.h"

#include "PlumoraPlatformKit/CalendarEds/CalendarEdsLogging.h"

namespace plumora {

namespace {

// How long a calendar's backend may take to come online after it opens.
constexpr guint32 connectedWaitSeconds = 5;
// The source registry's name on the session bus.
constexpr auto sourcesServiceName = "org.gnome.evolution.dataserver.Sources5";

void logError(const char* what, GError* error)
{
    qCWarning(lcCalendarEds) << what << (error ? error->message : "no detail");
    g_clear_error(&error);
}

} // namespace

EdsSession::EdsSession() = default;

EdsSession::~EdsSession()
{
    g_clear_object(&m_registry);
}

ESourceRegistry* EdsSession::registry(GCancellable* cancellable)
{
    if (!m_registry) {
        // A registry opened without the service never fails, it stays empty and cannot be let
        // go safely: open it only once the service is there or the bus can start it.
        if (!serviceAvailable(cancellable))
            return nullptr;
        GError* error = nullptr;
        m_registry = e_source_registry_new_sync(cancellable, &error);
        if (!m_registry) {
            logError("The calendar service's sources are not reachable:", error);
            return nullptr;
        }
    }
    // The service always has its built-in sources; none means it is not answering.
    GList* sources = e_source_registry_list_sources(m_registry, nullptr);
    const bool empty = sources == nullptr;
    g_list_free_full(sources, g_object_unref);
    if (empty) {
        qCWarning(lcCalendarEds) << "The calendar service has no sources";
        return nullptr;
    }
    return m_registry;
}

bool EdsSession::serviceAvailable(GCancellable* cancellable)
{
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable, &error);
    if (!bus) {
        logError("No session bus for the calendar service:", error);
        return false;
    }
    const auto ask = [&](const char* method, GVariant* arguments) -> GVariant* {
        return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", method, arguments, nullptr,
                                           G_DBUS_CALL_FLAGS_NONE, 5000, cancellable, nullptr);
    };
    bool available = false;
    if (GVariant* owned = ask("NameHasOwner", g_variant_new("(s)", sourcesServiceName))) {
        gboolean hasOwner = FALSE;
        g_variant_get(owned, "(b)", &hasOwner);
        available = hasOwner;
        g_variant_unref(owned);
    }
    if (!available) {
        if (GVariant* activatable = ask("ListActivatableNames", nullptr)) {
            GVariantIter* names = nullptr;
            const gchar* name = nullptr;
            g_variant_get(activatable, "(as)", &names);
            while (!available && g_variant_iter_next(names, "&s", &name))
                available = g_strcmp0(name, sourcesServiceName) == 0;
            g_variant_iter_free(names);
            g_variant_unref(activatable);
        }
    }
    g_object_unref(bus);
    if (!available)
        qCWarning(lcCalendarEds) << "The calendar service is not on the session bus";
    return available;
}

std::vector<std::shared_ptr<ESource>> EdsSession::enabledSources(const char* extension) const
{
    std::vector<std::shared_ptr<ESource>> enabled;
    if (!m_registry)
        return enabled;
    GList* sources = e_source_registry_list_enabled(m_registry, extension);
    for (GList* item = sources; item; item = item->next)
        enabled.emplace_back(E_SOURCE(item->data), [](ESource* source) { g_object_unref(source); });
    // The pointers took over the references the list held.
    g_list_free(sources);
    return enabled;
}

QStringList EdsSession::mailIdentityAddresses() const
{
    QStringList addresses;
    if (!m_registry)
        return addresses;
    GList* identities = e_source_registry_list_enabled(m_registry, E_SOURCE_EXTENSION_MAIL_IDENTITY);
    for (GList* item = identities; item; item = item->next) {
        auto* identity = static_cast<ESourceMailIdentity*>(
            e_source_get_extension(E_SOURCE(item->data), E_SOURCE_EXTENSION_MAIL_IDENTITY));
        if (const gchar* address = e_source_mail_identity_get_address(identity); address && *address)
            addresses << QString::fromUtf8(address);
    }
    g_list_free_full(identities, g_object_unref);
    return addresses;
}

ECalClient* EdsSession::connect(ESource* source, ECalClientSourceType type, GCancellable* cancellable)
{
    GError* error = nullptr;
    EClient* client = e_cal_client_connect_sync(source, type, connectedWaitSeconds, cancellable, &error);
    if (!client) {
        logError("A calendar did not open:", error);
        return nullptr;
    }
    return E_CAL_CLIENT(client);
}

} // namespace plumora
