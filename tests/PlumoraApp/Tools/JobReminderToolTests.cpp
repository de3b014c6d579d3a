#include "ToolsTestFixture.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsPageModel.h"
#include "PlumoraApp/Presentation/ReminderTimeFormatter.h"
#include "PlumoraApp/Reminders/JobReminderSession.h"
#include "PlumoraApp/Reminders/RemindersParts.h"
#include "PlumoraApp/Tools/JobReminderToolAdapter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// "create_job_reminder" through the registry, on the session the production composition built.
class JobReminderTool : public ToolsTest
{
protected:
    void SetUp() override
    {
        clock.setWallTime(QDateTime::fromString(QStringLiteral("2026-12-28T09:00:00Z"), Qt::ISODate));
        ToolsTest::SetUp();
        const PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    }

    MacAgentToolResult run(const Json& parameters)
    {
        auto registry = model->toolsParts().catalog->makeRegistry(std::nullopt);
        return waitForTaskResult(registry->execute(QStringLiteral("create_job_reminder"), parameters));
    }
    JobReminderSession& session() { return *model->remindersParts().jobReminders; }
    QString inSeconds(qint64 seconds) const { return clock.now().addSecs(seconds).toString(Qt::ISODate); }
    static QString when(const QDateTime& time) { return ReminderTimeFormatter::system().format(time); }
    QString createdId(const Json& parameters)
    {
        const MacAgentToolResult result = run(parameters);
        EXPECT_TRUE(result.ok) << result.spokenSummary.toStdString();
        return result.data.contains(QStringLiteral("jobId")) ? result.data.at(QStringLiteral("jobId"))
                                                             : QString();
    }
};

class JobReminderToolRefuses : public JobReminderTool, public ::testing::WithParamInterface<ToolRefusalCase>
{
};

TEST_P(JobReminderToolRefuses, AndStoresNothing)
{
    const ToolRefusalCase& row = GetParam();
    EXPECT_EQ(run(Json::parse(row.parameters)), row.expected);
    EXPECT_TRUE(session().jobs().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Checks, JobReminderToolRefuses,
    ::testing::Values(
        ToolRefusalCase{"EmptyMapIsACreateWithoutPrompt", "{}",
                        toolFailure("missing_parameter", "No reminder prompt provided.")},
        ToolRefusalCase{"BlankPrompt", R"({"prompt":"  \n","repeatEveryMinutes":5})",
                        toolFailure("missing_parameter", "No reminder prompt provided.")},
        ToolRefusalCase{"UnreadableDateEchoedAsGiven", R"({"prompt":"Stretch","fireAtISO":" someday "})",
                        toolFailure("failed", "Invalid date format:  someday ")},
        ToolRefusalCase{"IntervalBelowOne", R"({"prompt":"Stretch","repeatEveryMinutes":0})",
                        toolFailure("invalid_parameters", "repeatEveryMinutes must be at least 1.")},
        ToolRefusalCase{"NoSchedule", R"({"prompt":"Stretch","repeatEveryMinutes":"thirty"})",
                        toolFailure("missing_parameter", "Provide fireAtISO, repeatEveryMinutes, or both.")},
        ToolRefusalCase{"ActionInOtherCapitals", R"({"action":"Create","prompt":"Stretch"})",
                        toolFailure("invalid_parameters", "Unknown action: Create.")},
        ToolRefusalCase{"UpdateWithoutUuid", R"({"action":"update","jobId":"job_1_id","prompt":"x"})",
                        toolFailure("missing_parameter", "No valid jobId provided — call list first.")},
        ToolRefusalCase{"UpdateWithNothingToChange",
                        R"({"action":"update","jobId":"6f1c2b9e-0d4a-4c1e-9a57-3b2f1e0c9d11"})",
                        toolFailure("missing_parameter",
                                    "Nothing to change — provide prompt, fireAtISO, or repeatEveryMinutes.")},
        ToolRefusalCase{
            "CancelOfAnUnknownId", R"({"action":"cancel","jobId":"6F1C2B9E-0D4A-4C1E-9A57-3B2F1E0C9D11"})",
            toolFailure("failed", "No scheduled reminder with that id — it may have already fired.")}),
    [](const ::testing::TestParamInfo<ToolRefusalCase>& info) { return std::string(info.param.name); });

TEST_F(JobReminderTool, AOneOffUpToAMinuteInThePastIsAccepted)
{
    EXPECT_EQ(run({{"prompt", "Stretch"}, {"fireAtISO", inSeconds(-61).toStdString()}}),
              toolFailure("invalid_parameters", "That time is in the past."));
    const MacAgentToolResult accepted =
        run({{"prompt", "Stretch"}, {"fireAtISO", inSeconds(-59).toStdString()}});
    EXPECT_TRUE(accepted.ok);
    EXPECT_EQ(accepted.spokenSummary,
              QStringLiteral("Scheduled for ") + when(clock.now().addSecs(-59)) + u'.');
    ASSERT_EQ(session().jobs().size(), 1u);
    EXPECT_EQ(accepted.data.at(QStringLiteral("jobId")),
              session().jobs().front().id.toString(QUuid::WithoutBraces).toUpper());
}

TEST_F(JobReminderTool, ARepeatingReminderMayStartInThePastAndTakesIntervalsOfEveryForm)
{
    const MacAgentToolResult created = run({{"prompt", "Drink water"},
                                            {"fireAtISO", inSeconds(-3600).toStdString()},
                                            {"repeatEveryMinutes", 30.9}});
    EXPECT_EQ(created.spokenSummary, QStringLiteral("Scheduled — repeating every 30 min, first at ") +
                                         when(clock.now().addSecs(-3600)) + u'.');
    run({{"prompt", "Stand up"}, {"fireAtISO", ""}, {"repeatEveryMinutes", "30"}});
    const std::vector<JobReminder> jobs = session().jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].repeatEveryMinutes, 30);
    EXPECT_EQ(jobs[1].nextFireAt, clock.now().addSecs(30 * 60));
    EXPECT_EQ(JobReminderToolAdapter::intParameter(Json{{"n", " 30"}}, "n"), std::nullopt);
    EXPECT_EQ(JobReminderToolAdapter::intParameter(Json{{"n", "+30"}}, "n"), 30);
    EXPECT_EQ(JobReminderToolAdapter::intParameter(Json{{"n", 1e300}}, "n"), std::nullopt);
    EXPECT_EQ(JobReminderToolAdapter::intParameter(Json{{"n", "99999999999999999999"}}, "n"), std::nullopt);
}

TEST_F(JobReminderTool, TwentyStoredRefuseAnotherUntilOneIsCancelled)
{
    QString first;
    for (int index = 0; index < 20; ++index) {
        const QString id =
            createdId({{"prompt", "Job " + std::to_string(index)}, {"repeatEveryMinutes", 60}});
        if (index == 0)
            first = id;
    }
    EXPECT_EQ(run({{"prompt", "One more"}, {"repeatEveryMinutes", 60}}),
              toolFailure("failed", "There are too many scheduled reminders already — cancel one first."));
    EXPECT_EQ(run({{"action", "cancel"}, {"jobId", first.toStdString()}}),
              (MacAgentToolResult{true, "completed", "Cancelled that reminder.", {}, {}}));
    EXPECT_TRUE(run({{"prompt", "One more"}, {"repeatEveryMinutes", 60}}).ok);
}

TEST_F(JobReminderTool, TheListIsSortedByNextFireWithTheIdOfEachLine)
{
    const QString later = createdId({{"prompt", "Later"}, {"fireAtISO", inSeconds(7200).toStdString()}});
    const QString sooner = createdId({{"prompt", "Sooner"}, {"repeatEveryMinutes", 15}});
    const MacAgentToolResult list = run({{"action", "list"}});
    EXPECT_EQ(list.spokenSummary,
              QStringLiteral("2 scheduled: 1) \"Sooner\" — every 15 min, next ") +
                  when(clock.now().addSecs(900)) + QStringLiteral("; 2) \"Later\" — once at ") +
                  when(clock.now().addSecs(7200)) + QStringLiteral(". Cancel with the matching job_N_id."));
    EXPECT_EQ(list.data,
              (std::map<QString, QString>{{"count", "2"}, {"job_1_id", sooner}, {"job_2_id", later}}));
}

TEST_F(JobReminderTool, UpdateOfThePromptKeepsTheTimeAndOfTheIntervalMovesIt)
{
    const QString id = createdId({{"prompt", "Stretch"}, {"repeatEveryMinutes", 90}});
    const QDateTime firstNext = session().jobs().front().nextFireAt;
    clock.advance(seconds(600));

    EXPECT_EQ(
        run({{"action", "update"}, {"jobId", id.toLower().toStdString()}, {"prompt", "Stretch your back"}}),
        (MacAgentToolResult{true,
                            "completed",
                            QStringLiteral("Updated. Scheduled — repeating every 90 min, first at ") +
                                when(firstNext) + u'.',
                            {{"jobId", id}},
                            {}}));
    EXPECT_EQ(session().jobs().front().nextFireAt, firstNext);

    EXPECT_TRUE(run({{"action", "update"}, {"jobId", id.toStdString()}, {"repeatEveryMinutes", 20}}).ok);
    EXPECT_EQ(session().jobs().front().prompt, QStringLiteral("Stretch your back"));
    EXPECT_EQ(session().jobs().front().nextFireAt, clock.now().addSecs(20 * 60));
    EXPECT_EQ(run({{"action", "update"},
                   {"jobId", id.toStdString()},
                   {"fireAtISO", inSeconds(-120).toStdString()}}),
              toolFailure("invalid_parameters", "That time is in the past."));
}

TEST_F(JobReminderTool, AGuestHasNoListAndCannotCreate)
{
    model->stateParts().access->setUserProfile(PlumoraUserProfile{});
    EXPECT_EQ(run({{"action", "list"}}),
              (MacAgentToolResult{true, "completed", "No scheduled reminders.", {{"count", "0"}}, {}}));
    EXPECT_EQ(run({{"prompt", "Stretch"}, {"repeatEveryMinutes", 5}}),
              toolFailure("needs_sign_in", "Scheduled reminders need the user to be signed in."));
}

TEST_F(JobReminderTool, AFailedWriteIsNoSchedule)
{
    // A file where the folder should be: the reminder file cannot be written.
    const QString blocked = paths.applicationSupport();
    QDir(blocked).removeRecursively();
    QDir().mkpath(QFileInfo(blocked).path());
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_EQ(run({{"prompt", "Stretch"}, {"repeatEveryMinutes", 5}}),
              toolFailure("failed", "I couldn't save that reminder — try again."));
}

TEST_F(JobReminderTool, SettingsListsWhatTheToolCreated)
{
    createdId({{"prompt", "Stretch"}, {"fireAtISO", inSeconds(10).toStdString()}});
    const auto rows = model->settingsPageParts().page->reminderRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().prompt, QStringLiteral("Stretch"));
}

} // namespace
} // namespace plumora::testing
