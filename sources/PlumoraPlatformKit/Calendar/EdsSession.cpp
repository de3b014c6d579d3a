#include "PlumoraPlatformKit/Calendar/EdsSession.h"

#include "PlumoraPlatformKit/Logging.h"

namespace plumora {

namespace {

// How long a calendar's backend may take to come online after it opens.
constexpr guint32 connectedWaitSeconds = 5;

void logError(const char* what, GError* error)
{
    qCWarning(lcPlatform) << what << (error ? error->message : "no detail");
    g_clear_error(&error);
}

} // namespace

EdsSession::EdsSession(GCancellable* cancellable) : m_context(g_main_context_new()), m_cancellable(cancellable)
{
    g_main_context_push_thread_default(m_context);
    GError* error = nullptr;
    m_registry = e_source_registry_new_sync(m_cancellable, &error);
    if (!m_registry)
        logError("The calendar service's sources are not reachable:", error);
}

EdsSession::~EdsSession()
{
    for (const auto& [extension, sources] : m_sources) {
        for (ESource* source : sources)
            g_object_unref(source);
    }
    if (m_registry)
        g_object_unref(m_registry);
    // Let finished D-Bus calls release what they hold before the context goes.
    while (g_main_context_iteration(m_context, FALSE)) {
    }
    g_main_context_pop_thread_default(m_context);
    g_main_context_unref(m_context);
}

std::shared_ptr<GCancellable> EdsSession::newCancellable()
{
    return std::shared_ptr<GCancellable>(g_cancellable_new(), [](GCancellable* c) { g_object_unref(c); });
}

const std::vector<ESource*>& EdsSession::enabledSources(const char* extension)
{
    auto [listed, added] = m_sources.try_emplace(extension);
    if (added && m_registry) {
        GList* sources = e_source_registry_list_enabled(m_registry, extension);
        for (GList* item = sources; item; item = item->next)
            listed->second.push_back(E_SOURCE(item->data));
        // The vector keeps the references the list held.
        g_list_free(sources);
    }
    return listed->second;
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

ECalClient* EdsSession::connect(ESource* source, ECalClientSourceType type)
{
    GError* error = nullptr;
    EClient* client = e_cal_client_connect_sync(source, type, connectedWaitSeconds, m_cancellable, &error);
    if (!client) {
        logError("A calendar did not open:", error);
        return nullptr;
    }
    return E_CAL_CLIENT(client);
}

} // namespace plumora
