#include "PlumoraPlatformKit/CalendarEds/EdsCalendarService.h"

#include "PlumoraPlatformKit/CalendarEds/CalendarEdsLogging.h"
#include "PlumoraPlatformKit/CalendarEds/EdsSession.h"
#include "PlumoraPlatformKit/CalendarEds/ICalEventReading.h"
#include "PlumoraPlatformKit/CalendarEds/ICalTaskWriting.h"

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

std::optional<QString> addTaskTo(EdsSession& session, const TaskEntry& entry)
{
    ESourceRegistry* registry = session.registry(nullptr);
    if (!registry)
        return QString::fromUtf8(CalendarServiceLibrary::taskListUnreachable);
    ESource* list = e_source_registry_ref_default_task_list(registry);
    if (!list)
        return QStringLiteral("There is no task list on this computer.");
    ECalClient* client = EdsSession::connect(list, E_CAL_CLIENT_SOURCE_TYPE_TASKS, nullptr);
    g_object_unref(list);
    if (!client)
        return QString::fromUtf8(CalendarServiceLibrary::taskListUnreachable);
    ICalComponent* todo = ICalTaskWriting::todo(entry, QDateTime::currentDateTimeUtc());
    GError* error = nullptr;
    gchar* uid = nullptr;
    const bool added =
        e_cal_client_create_object_sync(client, todo, E_CAL_OPERATION_FLAG_NONE, &uid, nullptr, &error);
    g_object_unref(todo);
    g_object_unref(client);
    g_free(uid);
    if (added)
        return std::nullopt;
    const QString why =
        error ? QString::fromUtf8(error->message) : QStringLiteral("the task list refused it");
    g_clear_error(&error);
    qCWarning(lcCalendarEds) << "The task list did not take the task:" << why;
    return why;
}

} // namespace

std::optional<std::vector<CalendarEvent>> EdsCalendarService::events(const QDateTime& start,
                                                                     const QDateTime& end)
{
    EdsSession session;
    return readEvents(session, start, end, nullptr);
}

std::optional<QString> EdsCalendarService::addTask(const TaskEntry& entry)
{
    EdsSession session;
    return addTaskTo(session, entry);
}

} // namespace plumora
