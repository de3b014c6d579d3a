#include "PlumoraPlatformKit/Calendar/DesktopCalendarStore.h"

#include "PlumoraAppSupport/Worker.h"
#include "PlumoraPlatformKit/Calendar/EdsSession.h"
#include "PlumoraPlatformKit/Calendar/ICalEventReading.h"
#include "PlumoraPlatformKit/Logging.h"

#include <QTimer>


namespace plumora {

namespace {

struct InstanceSink
{
    QString calendarTitle;
    QStringList ownAddresses;
    QTimeZone localZone;
    std::vector<CalendarEvent>* events;
};

gboolean collectInstance(ICalComponent* component, ICalTime* start, ICalTime* end, gpointer data, GCancellable*,
                         GError**)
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
    if (e_client_get_backend_property_sync(E_CLIENT(client), E_CAL_BACKEND_PROPERTY_CAL_EMAIL_ADDRESS, &address,
                                           cancellable, nullptr) &&
        address && *address)
        addresses << QString::fromUtf8(address);
    g_free(address);
    return addresses;
}

std::optional<std::vector<CalendarEvent>> readEvents(const QDateTime& start, const QDateTime& end,
                                                     GCancellable* cancellable)
{
    EdsSession session(cancellable);
    if (!session.registry())
        return std::nullopt;
    const QStringList identities = session.mailIdentityAddresses();
    const QTimeZone localZone = QTimeZone::systemTimeZone();
    std::vector<CalendarEvent> events;
    bool anyReached = false;
    for (ESource* source : session.enabledSources(E_SOURCE_EXTENSION_CALENDAR)) {
        ECalClient* client = session.connect(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS);
        if (!client)
            continue;
        anyReached = true;
        InstanceSink sink{QString::fromUtf8(e_source_get_display_name(source)),
                          identities + calendarAddresses(client, cancellable), localZone, &events};
        e_cal_client_generate_instances_sync(client, start.toSecsSinceEpoch(), end.toSecsSinceEpoch(), cancellable,
                                             collectInstance, &sink);
        g_object_unref(client);
    }
    if (!anyReached && !session.enabledSources(E_SOURCE_EXTENSION_CALENDAR).empty())
        return std::nullopt;
    return events;
}

} // namespace

DesktopCalendarStore::DesktopCalendarStore(std::chrono::milliseconds timeout, QObject* parent)
    : CalendarStore(parent), m_timeout(timeout)
{
}

QCoro::Task<std::optional<std::vector<CalendarEvent>>> DesktopCalendarStore::events(QDateTime start, QDateTime end)
{
    auto cancellable = EdsSession::newCancellable();
    QTimer::singleShot(m_timeout, this, [cancellable] { g_cancellable_cancel(cancellable.get()); });
    co_return co_await runOnWorker(
        [start, end, cancellable] { return readEvents(start, end, cancellable.get()); });
}

} // namespace plumora
