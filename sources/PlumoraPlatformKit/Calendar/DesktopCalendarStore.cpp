#include "PlumoraPlatformKit/Calendar/DesktopCalendarStore.h"

#include "PlumoraPlatformKit/Calendar/EdsVisit.h"
#include "PlumoraPlatformKit/Calendar/ICalEventReading.h"
#include "PlumoraPlatformKit/Logging.h"

#include <qcoro/qcorofuture.h>

namespace plumora {

namespace {

struct InstanceSink
{
    QString calendarTitle;
    QStringList ownAddresses;
    QTimeZone localZone;
    std::vector<CalendarEvent>* events;
};

gboolean collectInstance(ICalComponent* component, ICalTime* start, ICalTime* end, gpointer data,
                         GCancellable*, GError**)
{
    auto* sink = static_cast<InstanceSink*>(data);
    QDateTime startTime = ICalEventReading::instant(start, sink->localZone);
    QDateTime endTime = ICalEventReading::instant(end, sink->localZone);
    if (!endTime.isValid())
        endTime = startTime;
    sink->events->push_back(ICalEventReading::event(component, std::move(startTime), std::move(endTime),
                                                    sink->calendarTitle, sink->ownAddresses));
    return TRUE;
}

// The addresses the calendar's account answers invitations with, besides the mail identities.
QStringList calendarAddresses(ECalClient* client, GCancellable* cancellable)
{
    gchar* address = nullptr;
    QStringList addresses;
    if (e_client_get_backend_property_sync(E_CLIENT(client), E_CAL_BACKEND_PROPERTY_CAL_EMAIL_ADDRESS,
                                           &address, cancellable, nullptr) &&
        address && *address)
        addresses << QString::fromUtf8(address);
    g_free(address);
    return addresses;
}

std::optional<std::vector<CalendarEvent>> readEvents(EdsSession& session, const QDateTime& start,
                                                     const QDateTime& end, GCancellable* cancellable)
{
    if (!session.registry(cancellable))
        return std::nullopt;
    const QStringList identities = session.mailIdentityAddresses();
    const QTimeZone localZone = QTimeZone::systemTimeZone();
    std::vector<CalendarEvent> events;
    bool anyReached = false;
    const std::vector<std::shared_ptr<ESource>> calendars =
        session.enabledSources(E_SOURCE_EXTENSION_CALENDAR);
    for (const std::shared_ptr<ESource>& source : calendars) {
        ECalClient* client = EdsSession::connect(source.get(), E_CAL_CLIENT_SOURCE_TYPE_EVENTS, cancellable);
        if (!client)
            continue;
        anyReached = true;
        InstanceSink sink{QString::fromUtf8(e_source_get_display_name(source.get())),
                          identities + calendarAddresses(client, cancellable), localZone, &events};
        e_cal_client_generate_instances_sync(client, start.toSecsSinceEpoch(), end.toSecsSinceEpoch(),
                                             cancellable, collectInstance, &sink);
        g_object_unref(client);
    }
    // Calendars that all fail to open are a service that does not work, not an empty day.
    if (!anyReached && !calendars.empty())
        return std::nullopt;
    return events;
}

} // namespace

DesktopCalendarStore::DesktopCalendarStore(std::chrono::milliseconds timeout, QObject* parent)
    : CalendarStore(parent), m_timeout(timeout)
{
}

QCoro::Task<std::optional<std::vector<CalendarEvent>>> DesktopCalendarStore::events(QDateTime start,
                                                                                    QDateTime end)
{
    using Answer = std::optional<std::vector<CalendarEvent>>;
    QFuture<Answer> answer = visitEds<Answer>(
        this, m_timeout,
        [start, end](EdsSession& session) { return readEvents(session, start, end, nullptr); }, std::nullopt,
        [] { qCWarning(lcPlatform) << "The calendar service did not answer in time"; });
    co_return co_await answer;
}

} // namespace plumora
