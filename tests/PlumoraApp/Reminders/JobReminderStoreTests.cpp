#include "JobReminderFixture.h"

#include <QFileInfo>

namespace plumora::testing {
namespace {

using Session = JobReminderSession;
using JobReminderStore = JobReminderTest;

struct CreateCase
{
    const char* name;
    std::optional<const char*> fireAt;
    std::optional<std::int64_t> repeat;
    // The stored next fire time, or the refusal.
    std::variant<const char*, Session::CreateError> expected;
};

TEST_F(JobReminderStore, CreateSchedulesOrRefusesEachForm)
{
    clock.setWallTime(at("2026-12-28T09:00:00Z"));
    const CreateCase cases[] = {
        {"a 30-minute repeat is due 1800 s from now", std::nullopt, 30, "2026-12-28T09:30:00Z"},
        {"a first fire time is used as given", "2026-12-29T08:00:00Z", std::nullopt, "2026-12-29T08:00:00Z"},
        {"a first fire time wins over the repeat", "2026-12-28T10:00:00Z", 5, "2026-12-28T10:00:00Z"},
        {"a past first fire time is accepted", "2026-12-27T10:00:00Z", std::nullopt, "2026-12-27T10:00:00Z"},
        {"no schedule at all", std::nullopt, std::nullopt, Session::CreateError::invalidSchedule},
        {"a repeat of 0 alone", std::nullopt, 0, Session::CreateError::invalidSchedule},
        {"a repeat of a thousand years", std::nullopt, 1000LL * 365 * 24 * 60, "3026-04-30T09:00:00Z"},
        {"a repeat past the year 9999", std::nullopt, 8000LL * 366 * 24 * 60,
         Session::CreateError::invalidSchedule},
        {"a repeat whose seconds overflow", std::nullopt, maximumRepeatEveryMinutes + 1,
         Session::CreateError::invalidSchedule},
        {"an overflowing repeat beside a fire time", "2026-12-28T10:00:00Z", maximumRepeatEveryMinutes + 1,
         Session::CreateError::invalidSchedule},
    };
    for (const CreateCase& row : cases) {
        SCOPED_TRACE(row.name);
        QFile::remove(filePath());
        const quint64 revision = reminders.revision();
        const auto result = reminders.create(QStringLiteral("Stretch"),
                                             row.fireAt ? std::optional(at(*row.fireAt)) : std::nullopt,
                                             row.repeat, clock.now());
        if (const auto* error = std::get_if<Session::CreateError>(&row.expected)) {
            ASSERT_TRUE(std::holds_alternative<Session::CreateError>(result));
            EXPECT_EQ(std::get<Session::CreateError>(result), *error);
            EXPECT_FALSE(QFile::exists(filePath())) << "nothing is written";
            EXPECT_EQ(reminders.revision(), revision);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<JobReminder>(result));
        const JobReminder& stored = std::get<JobReminder>(result);
        if (const auto* next = std::get_if<const char*>(&row.expected)) {
            EXPECT_EQ(stored.nextFireAt, at(*next));
        }
        EXPECT_EQ(reminders.jobs(), std::vector<JobReminder>{stored}) << "read back from the file";
        EXPECT_EQ(reminders.revision(), revision + 1);
    }
}

TEST_F(JobReminderStore, TwentyIsTheMostAndCancellingMakesRoomAgain)
{
    std::vector<JobReminder> made;
    for (int index = 0; index < Session::maximumPerUser; ++index)
        made.push_back(created(QString::number(index), clock.now()));
    const auto refused = reminders.create(QStringLiteral("one more"), clock.now(), std::nullopt, clock.now());
    ASSERT_TRUE(std::holds_alternative<Session::CreateError>(refused));
    EXPECT_EQ(std::get<Session::CreateError>(refused), Session::CreateError::tooMany);

    EXPECT_EQ(reminders.cancel(made[3].id), Session::CancelResult::removed);
    created(QStringLiteral("one more"), clock.now());
    const std::vector<JobReminder> jobs = reminders.jobs();
    ASSERT_EQ(jobs.size(), 20u);
    EXPECT_EQ(jobs[3].prompt, QStringLiteral("4")) << "stored order kept";
    EXPECT_EQ(jobs.back().prompt, QStringLiteral("one more"));
}

TEST_F(JobReminderStore, AGuestHasNoListAndWritesNothing)
{
    const JobReminder mine = created(QStringLiteral("mine"), clock.now());
    const quint64 revision = reminders.revision();
    userState.setStateUserKey(std::nullopt);

    EXPECT_TRUE(reminders.jobs().empty());
    const auto result = reminders.create(QStringLiteral("guest"), clock.now(), std::nullopt, clock.now());
    ASSERT_TRUE(std::holds_alternative<Session::CreateError>(result));
    EXPECT_EQ(std::get<Session::CreateError>(result), Session::CreateError::notSignedIn);
    EXPECT_EQ(reminders.cancel(mine.id), Session::CancelResult::notFound);
    EXPECT_TRUE(std::holds_alternative<Session::UpdateError>(
        reminders.update(mine.id, QStringLiteral("x"), std::nullopt, std::nullopt, clock.now())));
    EXPECT_EQ(reminders.revision(), revision);

    userState.setStateUserKey(user);
    EXPECT_EQ(reminders.jobs(), std::vector<JobReminder>{mine}) << "back when the same user signs in";
}

TEST_F(JobReminderStore, TwoUsersKeepTheirOwnLists)
{
    const JobReminder first = created(QStringLiteral("first user's"), clock.now());
    userState.setStateUserKey(QStringLiteral("user-2"));
    const JobReminder second = created(QStringLiteral("second user's"), clock.now(), 60);
    EXPECT_EQ(reminders.jobs(), std::vector<JobReminder>{second});
    EXPECT_EQ(reminders.cancel(second.id), Session::CancelResult::removed);

    const Json file = fileJson();
    EXPECT_EQ(file["user-2"], Json::array()) << "an emptied list stays as an empty array";
    ASSERT_EQ(file["user-1"].size(), 1u);
    userState.setStateUserKey(user);
    EXPECT_EQ(reminders.jobs(), std::vector<JobReminder>{first});
}

struct UpdateCase
{
    const char* name;
    std::optional<QString> prompt;
    std::optional<const char*> fireAt;
    std::optional<std::int64_t> repeat;
    // The next fire time afterwards; none when the update is refused.
    std::optional<const char*> next;
};

TEST_F(JobReminderStore, UpdateAppliesOnlyWhatIsGiven)
{
    clock.setWallTime(at("2026-12-28T09:00:00Z"));
    const JobReminder original = created(QStringLiteral("Water"), at("2026-12-28T12:00:00Z"));
    clock.setWallTime(at("2026-12-28T10:00:00Z"));
    const UpdateCase cases[] = {
        {"a prompt alone keeps the time", QStringLiteral("Drink"), std::nullopt, std::nullopt,
         "2026-12-28T12:00:00Z"},
        {"a repeat alone counts from now", std::nullopt, std::nullopt, 15, "2026-12-28T10:15:00Z"},
        {"a fire time is used as given", std::nullopt, "2026-12-30T07:00:00Z", std::nullopt,
         "2026-12-30T07:00:00Z"},
        {"an overflowing repeat", std::nullopt, std::nullopt, maximumRepeatEveryMinutes + 1, std::nullopt},
    };
    for (const UpdateCase& row : cases) {
        SCOPED_TRACE(row.name);
        QFile::remove(filePath());
        userState.setStateUserKey(user);
        // Each row starts from the original reminder.
        ASSERT_FALSE(std::holds_alternative<Session::CreateError>(
            reminders.create(original.prompt, original.fireAt, std::nullopt, clock.now())));
        const JobReminder start = reminders.jobs().front();
        const auto result =
            reminders.update(start.id, row.prompt, row.fireAt ? std::optional(at(*row.fireAt)) : std::nullopt,
                             row.repeat, clock.now());
        if (!row.next) {
            EXPECT_TRUE(std::holds_alternative<Session::UpdateError>(result));
            EXPECT_EQ(reminders.jobs().front(), start) << "nothing changes";
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<JobReminder>(result));
        EXPECT_EQ(std::get<JobReminder>(result).nextFireAt, at(*row.next));
        EXPECT_EQ(reminders.jobs().front(), std::get<JobReminder>(result));
        EXPECT_EQ(std::get<JobReminder>(result).createdAt, start.createdAt);
    }
}

TEST_F(JobReminderStore, UpdateWithoutAScheduleOrAMatchChangesNothing)
{
    const JobReminder once = created(QStringLiteral("Once"), std::nullopt, 30);
    const quint64 revision = reminders.revision();
    // A zero repeat on a reminder without a first fire time leaves it with no schedule.
    const auto cleared = reminders.update(once.id, std::nullopt, std::nullopt, 0, clock.now());
    ASSERT_TRUE(std::holds_alternative<Session::UpdateError>(cleared));
    EXPECT_EQ(std::get<Session::UpdateError>(cleared), Session::UpdateError::invalidSchedule);
    const auto missing =
        reminders.update(QUuid::createUuid(), QStringLiteral("x"), std::nullopt, std::nullopt, clock.now());
    ASSERT_TRUE(std::holds_alternative<Session::UpdateError>(missing));
    EXPECT_EQ(std::get<Session::UpdateError>(missing), Session::UpdateError::notFound);
    EXPECT_EQ(reminders.cancel(QUuid::createUuid()), Session::CancelResult::notFound);
    EXPECT_EQ(reminders.revision(), revision);
    EXPECT_EQ(reminders.jobs(), std::vector<JobReminder>{once});
}

TEST_F(JobReminderStore, TheFileHasSortedMembersWholeSecondsAndNoEmptyOptionals)
{
    clock.setWallTime(at("2026-12-28T09:00:00.750Z"));
    const JobReminder job = created(QStringLiteral("Stretch"), std::nullopt, 30);
    QFile file(filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QString expected = QStringLiteral(R"({
  "user-1": [
    {
      "createdAt": "2026-12-28T09:00:00Z",
      "id": "%1",
      "nextFireAt": "2026-12-28T09:30:00Z",
      "prompt": "Stretch",
      "repeatEveryMinutes": 30
    }
  ]
}
)")
                                 .arg(job.id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(text, expected);
}

TEST_F(JobReminderStore, AFractionalDateEmptiesOnlyThatUsersListAndTheFileIsKeptBeforeTheNextWrite)
{
    const QByteArray damaged = R"({
  "user-1": [{"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "prompt": "bad", "createdAt": "2026-12-28T09:00:00.5Z",
              "nextFireAt": "2026-12-28T09:00:00Z"}],
  "user-2": [{"id": "7c9e6679-7425-40de-944b-e07fc1f90ae7", "prompt": "fine", "createdAt": "2026-12-28T09:00:00Z",
              "nextFireAt": "2026-12-28T10:00:00Z"}]
})";
    writeFile(damaged);
    EXPECT_TRUE(reminders.jobs().empty());
    userState.setStateUserKey(QStringLiteral("user-2"));
    ASSERT_EQ(reminders.jobs().size(), 1u);
    EXPECT_EQ(reminders.jobs().front().prompt, QStringLiteral("fine"));

    userState.setStateUserKey(user);
    created(QStringLiteral("new"), clock.now());
    QFile kept(filePath() + ".unreadable");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged) << "the file as it was, byte for byte";
    const auto warnings = proactivityEvents(QStringLiteral("job_reminder_store_unreadable"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].metadata.at(QStringLiteral("error")),
              QStringLiteral("a reminder does not read at [0].createdAt"))
        << "the warning names the member, never the text or the user";

    userState.setStateUserKey(QStringLiteral("user-2"));
    ASSERT_EQ(reminders.jobs().size(), 1u) << "the other user's list survives the write";
    created(QStringLiteral("second write"), clock.now());
    EXPECT_FALSE(QFile::exists(filePath() + ".unreadable.2")) << "nothing unreadable is left to keep";
}

TEST_F(JobReminderStore, MalformedFilesReadAsEmptyAndAreKeptBeforeTheyAreReplaced)
{
    const QByteArray cases[] = {R"({"user-1": "no id" no id)", "[]", R"({"user-1": [{"prompt": "no id"}]})",
                                R"({"user-1": {"not": "a list"}})"};
    for (const QByteArray& damaged : cases) {
        SCOPED_TRACE(damaged.toStdString());
        QFile::remove(filePath() + ".unreadable");
        writeFile(damaged);
        EXPECT_TRUE(reminders.jobs().empty());
        created(QStringLiteral("fresh"), clock.now());
        QFile kept(filePath() + ".unreadable");
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged);
        ASSERT_EQ(reminders.jobs().size(), 1u);
        const auto warnings = proactivityEvents(QStringLiteral("job_reminder_store_unreadable"));
        ASSERT_FALSE(warnings.empty());
        EXPECT_FALSE(warnings.back().metadata.at(QStringLiteral("error")).contains(QStringLiteral("no id")))
            << "the warning quotes the file";
    }
}

TEST_F(JobReminderStore, AFailedWriteStillMovesTheRevisionAndIsReported)
{
    // A file where the folder should be: neither the folder nor the file can be made.
    const QString blocked = home.paths().applicationSupport();
    QDir(blocked).removeRecursively();
    QDir().mkpath(QFileInfo(blocked).path());
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const quint64 revision = reminders.revision();
    const auto result = reminders.create(QStringLiteral("Stretch"), clock.now(), std::nullopt, clock.now());
    ASSERT_TRUE(std::holds_alternative<Session::CreateError>(result));
    EXPECT_EQ(std::get<Session::CreateError>(result), Session::CreateError::writeFailed);
    EXPECT_EQ(reminders.revision(), revision + 1);
    const auto events = proactivityEvents(QStringLiteral("job_reminder_store_write_failed"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, PlumoraDiagnosticsLogLevel::warning);
    EXPECT_FALSE(events[0].metadata.at(QStringLiteral("error")).isEmpty());
    QFile::remove(blocked);
}

} // namespace
} // namespace plumora::testing
