#include "PlumoraPlatformKit/Calendar/CalendarServiceModule.h"
#include "PlumoraPlatformKit/Calendar/DesktopCalendarStore.h"
#include "PlumoraPlatformKit/Calendar/DesktopTaskStore.h"
#include "PlumoraPlatformKit/CalendarEds/ICalEventReading.h"
#include "PlumoraPlatformKit/CalendarEds/ICalTaskWriting.h"

#include "TestSupport/PrivateDBusDaemon.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/UnusableModules.h"

#pragma push_macro("signals")
#undef signals
#include <libical-glib/libical-glib.h>
#pragma pop_macro("signals")

#include <QTemporaryDir>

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
    const CalendarEvent event =
        ICalEventReading::event(component, start, start.addSecs(3600), QStringLiteral("Personal"),
                                {QStringLiteral("me@example.com")});
    g_object_unref(component);

    EXPECT_EQ(event.title, QStringLiteral("Lunch with the design lead"));
    EXPECT_EQ(event.location, QStringLiteral("Cafe Nord"));
    EXPECT_EQ(event.notes, QStringLiteral("Speaker: Ada\nBring slides"));
    EXPECT_EQ(event.calendarTitle, QStringLiteral("Personal"));
    EXPECT_EQ(event.attendees,
              (std::vector<CalendarAttendee>{
                  {QStringLiteral("Me Myself"), QStringLiteral("mailto:ME@example.com"), true},
                  {QString(), QStringLiteral("mailto:ada@example.com"), false}}));
}

TEST(ICalEventReading, AnEventWithoutTextsHasNone)
{
    ICalComponent* component = i_cal_component_new_from_string(
        "BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20261228T120000Z\r\nEND:VEVENT\r\n");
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
    EXPECT_EQ(ICalEventReading::instant(floating, berlin),
              QDateTime(QDate(2026, 12, 28), QTime(9, 0), berlin));
    EXPECT_EQ(ICalEventReading::instant(date, berlin), QDateTime(QDate(2026, 12, 28), QTime(0, 0), berlin));
    EXPECT_EQ(ICalEventReading::instant(utc, berlin),
              QDateTime(QDate(2026, 12, 28), QTime(9, 0), QTimeZone::utc()));
    EXPECT_FALSE(ICalEventReading::instant(nullptr, berlin).isValid());
    g_object_unref(floating);
    g_object_unref(date);
    g_object_unref(utc);
}

// A to-do as written, then read back from its iCalendar text as the task list stores it.
ICalComponent* storedAndReadBack(const TaskEntry& entry)
{
    ICalComponent* written = ICalTaskWriting::todo(entry, QDateTime::currentDateTimeUtc());
    gchar* text = i_cal_component_as_ical_string(written);
    g_object_unref(written);
    ICalComponent* read = i_cal_component_new_from_string(text);
    g_free(text);
    return read;
}

TEST(ICalTaskWriting, TheTitleComesBackExactlyAsGiven)
{
    for (const char* title : {R"(Buy "good" coffee)", R"(C:\temp\notes and a \ alone)", "Milk, eggs; bread",
                              "Two\nlines and\ttabs", "Tee \u00e4\u00df \u2615"}) {
        const QString given = QString::fromUtf8(title);
        ICalComponent* todo = storedAndReadBack({given, std::nullopt});
        ASSERT_NE(todo, nullptr) << title;
        EXPECT_EQ(i_cal_component_isa(todo), I_CAL_VTODO_COMPONENT);
        EXPECT_EQ(QString::fromUtf8(i_cal_component_get_summary(todo)), given) << title;
        g_object_unref(todo);
    }
}

TEST(ICalTaskWriting, ADueTimeIsWrittenAsItsUtcInstantAndNoDueTimeAsNone)
{
    const QDateTime due(QDate(2026, 12, 28), QTime(15, 30), QTimeZone("Europe/Berlin"));
    ICalComponent* todo = storedAndReadBack({QStringLiteral("Stretch"), due});
    ASSERT_NE(todo, nullptr);
    ICalTime* written = i_cal_component_get_due(todo);
    EXPECT_TRUE(i_cal_time_is_utc(written));
    EXPECT_EQ(ICalEventReading::instant(written, QTimeZone::utc()), due);
    EXPECT_EQ(i_cal_component_get_status(todo), I_CAL_STATUS_NEEDSACTION);
    const QString uid = QString::fromUtf8(i_cal_component_get_uid(todo));
    EXPECT_FALSE(uid.isEmpty());
    g_object_unref(written);
    g_object_unref(todo);

    ICalComponent* undated = storedAndReadBack({QStringLiteral("Someday"), std::nullopt});
    ASSERT_NE(undated, nullptr);
    EXPECT_EQ(i_cal_component_get_first_property(undated, I_CAL_DUE_PROPERTY), nullptr);
    EXPECT_NE(QString::fromUtf8(i_cal_component_get_uid(undated)), uid) << "two to-dos share a UID";
    g_object_unref(undated);
}

// Without a calendar service on the session bus the stores answer at once that they cannot
// reach it, never an empty day or a task added. (The stores against the real services run in
// CalendarToolJourney.)
TEST(DesktopCalendarStore, WithoutTheServiceOnTheBusNeitherTheCalendarNorTheTaskListIsReached)
{
    if (!PrivateDBusDaemon::isInstalled())
        GTEST_SKIP() << "dbus-daemon is not installed";
    PrivateDBusDaemon bus;
    QString error;
    ASSERT_TRUE(bus.start(&error)) << error.toStdString();
    // GLib keeps the first session bus it opens: this program opens none before.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    const QDateTime start = QDateTime::fromString(QStringLiteral("2026-12-28T00:00:00Z"), Qt::ISODate);
    auto module = std::make_shared<CalendarServiceModule>(QStringLiteral(PLUMORA_CALENDAR_MODULE));
    DesktopCalendarStore store(module, std::chrono::seconds(10));
    EXPECT_EQ(waitForTaskResult(store.events(start, start.addDays(1))), std::nullopt);
    DesktopTaskStore tasks(module, std::chrono::seconds(10));
    EXPECT_EQ(waitForTaskResult(tasks.add({QStringLiteral("Stretch"), std::nullopt})),
              QStringLiteral("I can't reach your task list on this computer."));
    EXPECT_EQ(module->loadError(), QString()) << "the module itself loads";
}

class CalendarWithoutItsModule : public ::testing::TestWithParam<UnusableModule>
{
};

// A module that cannot be used is a calendar and a task list that cannot be reached, never an
// empty day, a task reported added or a crash; the reason is kept for the log.
TEST_P(CalendarWithoutItsModule, NeitherTheCalendarNorTheTaskListIsReached)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto module = std::make_shared<CalendarServiceModule>(GetParam().place(folder.path()));
    DesktopCalendarStore store(module, std::chrono::seconds(10));
    DesktopTaskStore tasks(module, std::chrono::seconds(10));
    EXPECT_EQ(module->loadError(), QString()) << "nothing is loaded before the first use";

    const QDateTime start = QDateTime::fromString(QStringLiteral("2026-12-28T00:00:00Z"), Qt::ISODate);
    EXPECT_EQ(waitForTaskResult(store.events(start, start.addDays(1))), std::nullopt);
    EXPECT_TRUE(module->loadError().contains(QLatin1String(GetParam().says)))
        << module->loadError().toStdString();
    EXPECT_EQ(waitForTaskResult(tasks.add({QStringLiteral("Stretch"), std::nullopt})),
              QStringLiteral("I can't reach your task list on this computer."));
    EXPECT_EQ(waitForTaskResult(store.events(start, start.addDays(1))), std::nullopt) << "asked again";
}

INSTANTIATE_TEST_SUITE_P(Modules, CalendarWithoutItsModule,
                         ::testing::ValuesIn(unusableModules(QStringLiteral("calendar-eds.so"))),
                         [](const ::testing::TestParamInfo<UnusableModule>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace plumora::testing
