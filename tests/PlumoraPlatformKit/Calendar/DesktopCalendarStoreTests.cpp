#include "PlumoraPlatformKit/Calendar/DesktopCalendarStore.h"
#include "PlumoraPlatformKit/Calendar/ICalEventReading.h"

#include "TestSupport/PrivateDBusDaemon.h"
#include "TestSupport/TaskWait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>

#pragma push_macro("signals")
#undef signals
#include <libical-glib/libical-glib.h>
#pragma pop_macro("signals")

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const char* const lunchEvent = "BEGIN:VEVENT\r\n"
                               "UID:lunch@test\r\n"
                               "DTSTART:20261228T120000Z\r\n"
                               "DTEND:20261228T130000Z\r\n"
                               "SUMMARY:Lunch with the design lead\r\n"
                               "LOCATION:Cafe Nord\r\n"
                               "DESCRIPTION:Speaker: Ada\\nBring slides\r\n"
                               "ATTENDEE;CN=Me Myself:mailto:ME@example.com\r\n"
                               "ATTENDEE:mailto:ada@example.com\r\n"
                               "END:VEVENT\r\n";

TEST(ICalEventReading, AnEventComponentBecomesTheToolsEvent)
{
    ICalComponent* component = i_cal_component_new_from_string(lunchEvent);
    ASSERT_NE(component, nullptr);
    const QDateTime start = QDateTime::fromString(QStringLiteral("2026-12-28T12:00:00Z"), Qt::ISODate);
    const CalendarEvent event = ICalEventReading::event(component, start, start.addSecs(3600),
                                                        QStringLiteral("Personal"), {QStringLiteral("me@example.com")});
    g_object_unref(component);

    EXPECT_EQ(event.title, QStringLiteral("Lunch with the design lead"));
    EXPECT_EQ(event.location, QStringLiteral("Cafe Nord"));
    EXPECT_EQ(event.notes, QStringLiteral("Speaker: Ada\nBring slides"));
    EXPECT_EQ(event.calendarTitle, QStringLiteral("Personal"));
    EXPECT_EQ(event.attendees,
              (std::vector<CalendarAttendee>{{QStringLiteral("Me Myself"), QStringLiteral("mailto:ME@example.com"), true},
                                             {QString(), QStringLiteral("mailto:ada@example.com"), false}}));
}

TEST(ICalEventReading, AnEventWithoutTextsHasNone)
{
    ICalComponent* component =
        i_cal_component_new_from_string("BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20261228T120000Z\r\nEND:VEVENT\r\n");
    ASSERT_NE(component, nullptr);
    const CalendarEvent event = ICalEventReading::event(component, {}, {}, QStringLiteral("Work"), {});
    g_object_unref(component);
    EXPECT_EQ(event.title, std::nullopt);
    EXPECT_EQ(event.location, std::nullopt);
    EXPECT_EQ(event.notes, std::nullopt);
    EXPECT_TRUE(event.attendees.empty());
}

TEST(ICalEventReading, FloatingTimesAndDatesAreLocalWhileZonedTimesKeepTheirInstant)
{
    const QTimeZone berlin("Europe/Berlin");
    ICalTime* floating = i_cal_time_new_from_string("20261228T090000");
    ICalTime* date = i_cal_time_new_from_string("20261228");
    ICalTime* utc = i_cal_time_new_from_string("20261228T090000Z");
    EXPECT_EQ(ICalEventReading::instant(floating, berlin), QDateTime(QDate(2026, 12, 28), QTime(9, 0), berlin));
    EXPECT_EQ(ICalEventReading::instant(date, berlin), QDateTime(QDate(2026, 12, 28), QTime(0, 0), berlin));
    EXPECT_EQ(ICalEventReading::instant(utc, berlin),
              QDateTime(QDate(2026, 12, 28), QTime(9, 0), QTimeZone::utc()));
    EXPECT_FALSE(ICalEventReading::instant(nullptr, berlin).isValid());
    g_object_unref(floating);
    g_object_unref(date);
    g_object_unref(utc);
}

// The store against Evolution Data Server's own services on a private session bus, over a home
// of the test's own. GLib keeps the first session bus a process opens, so this program's one
// bus is set before any GLib call and serves both cases, in order.
TEST(DesktopCalendarStore, ReadsTheHomesCalendarOnceTheServiceRunsAndFailsWithoutIt)
{
    if (!PrivateDBusDaemon::isInstalled() || !QFile::exists(QStringLiteral("/usr/libexec/evolution-source-registry")))
        GTEST_SKIP() << "dbus-daemon or evolution-data-server is not installed";
    PrivateDBusDaemon bus;
    QString error;
    ASSERT_TRUE(bus.start(&error)) << error.toStdString();
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    const QDateTime start = QDateTime::fromString(QStringLiteral("2026-12-28T00:00:00Z"), Qt::ISODate);

    DesktopCalendarStore store(std::chrono::seconds(10));
    EXPECT_EQ(waitForTaskResult(store.events(start, start.addDays(1))), std::nullopt)
        << "no calendar service is on the bus yet";

    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral(".local/share/evolution/calendar/system"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile calendar(folder + QStringLiteral("/calendar.ics"));
    ASSERT_TRUE(calendar.open(QIODevice::WriteOnly));
    calendar.write(QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tests//EN\r\n") + lunchEvent +
                   "END:VCALENDAR\r\n");
    calendar.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    QProcess registry;
    QProcess factory;
    for (QProcess* service : {&registry, &factory}) {
        service->setProcessEnvironment(environment);
        service->setStandardOutputFile(QProcess::nullDevice());
        service->setStandardErrorFile(QProcess::nullDevice());
    }
    registry.start(QStringLiteral("/usr/libexec/evolution-source-registry"), {});
    factory.start(QStringLiteral("/usr/libexec/evolution-calendar-factory"), {});
    ASSERT_TRUE(registry.waitForStarted() && factory.waitForStarted());

    std::optional<std::vector<CalendarEvent>> events;
    // The services take a moment to own their names.
    for (int attempt = 0; attempt < 40 && !events; ++attempt) {
        events = waitForTaskResult(store.events(start, start.addDays(1)));
        if (!events)
            QThread::msleep(250);
    }
    ASSERT_TRUE(events) << "the calendar service did not answer";
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ(events->front().title, QStringLiteral("Lunch with the design lead"));
    EXPECT_EQ(events->front().start, QDateTime::fromString(QStringLiteral("2026-12-28T12:00:00Z"), Qt::ISODate));
    EXPECT_EQ(events->front().end, QDateTime::fromString(QStringLiteral("2026-12-28T13:00:00Z"), Qt::ISODate));
    EXPECT_FALSE(events->front().calendarTitle.isEmpty());
    EXPECT_EQ(waitForTaskResult(store.events(start.addDays(1), start.addDays(2))), std::vector<CalendarEvent>{});

    for (QProcess* service : {&factory, &registry}) {
        service->terminate();
        service->waitForFinished(5000);
    }
}

} // namespace
} // namespace plumora::testing
