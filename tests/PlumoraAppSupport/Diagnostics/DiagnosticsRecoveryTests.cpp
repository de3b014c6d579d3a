#include "PlumoraAppSupport/Diagnostics/DiagnosticsFixtures.h"

#include "PlumoraAppSupport/Diagnostics/DiagnosticsRecoveryMessage.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "TestSupport/EventLoopWait.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <gmock/gmock.h>

#include <csignal>
#include <random>

using namespace plumora;
using plumora::testing::JournalTest;
using ::testing::ElementsAre;

namespace {

using Level = PlumoraDiagnosticsLogLevel;

class DiagnosticsRecovery : public JournalTest
{
protected:
    // A launch that started at the fixture's time (09:05:00), recorded one event at 09:05:40
    // and never finished. Returns its session ID.
    QString leaveUncleanSession()
    {
        auto store = makeStore();
        store->startSession();
        time.advance(40);
        store->record(Level::info, "a", "last event");
        store->flush();
        time.advance(80);
        return QString::fromStdString(readJson(marker()).at("sessionID").get<std::string>());
    }

    QString crashFolder(int index) const { return dir.path() + "/crashes" + QString::number(index); }

    // A crash report modified `secondsAfterStart` after the unclean launch's start.
    void placeReport(const QString& path, qint64 secondsAfterStart)
    {
        writeBytes(path, "report " + path.toUtf8());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(launchStart.addSecs(secondsAfterStart), QFileDevice::FileModificationTime));
    }

    const QDateTime launchStart = QDateTime(QDate(2026, 1, 31), QTime(9, 5, 0), Qt::UTC);
};

TEST_F(DiagnosticsRecovery, AnUnfinishedLaunchIsRecordedSummarisedAndReported)
{
    const QString previous = leaveUncleanSession();
    auto store = makeStore();
    const auto summary = store->startSession();
    ASSERT_TRUE(summary.has_value());
    const PlumoraDiagnosticsRecoverySummary expected{
        .previousSessionID = previous,
        .startedAt = launchStart,
        .lastEventAt = launchStart.addSecs(40),
        .detectedAt = launchStart.addSecs(120),
        .copiedCrashReportNames = {},
        .failedCrashReportCount = std::nullopt,
    };
    EXPECT_EQ(*summary, expected);

    const QString recovered = root + "/Recovered/" + previous;
    EXPECT_EQ(readJson(recovered + "/unexpected-exit.json"),
              (Json{{"previousSessionID", previous.toStdString()},
                    {"startedAt", "2026-01-31T09:05:00Z"},
                    {"lastEventAt", "2026-01-31T09:05:40Z"},
                    {"detectedAt", "2026-01-31T09:07:00Z"},
                    {"copiedCrashReportNames", Json::array()}}));
    EXPECT_EQ(modeOf(recovered), 0700);
    EXPECT_EQ(modeOf(recovered + "/unexpected-exit.json"), 0600);
    EXPECT_FALSE(QFileInfo::exists(recovered + "/CrashReports"));
    EXPECT_NE(readJson(marker()).at("sessionID"), previous.toStdString())
        << "the marker is the new session's";

    const auto reports = sink.reports();
    ASSERT_EQ(reports.size(), 2u) << "the unclean launch's event, then the notice";
    EXPECT_EQ(reports[1].level, Level::error);
    EXPECT_EQ(reports[1].category, "lifecycle");
    EXPECT_EQ(reports[1].message, "Unclean exit detected for previous session");
    EXPECT_EQ(reports[1].metadata,
              (DiagnosticsMetadata{{"previousSessionID", previous}, {"copiedCrashReportCount", "0"}}));
}

TEST_F(DiagnosticsRecovery, AMarkerHoldingACleanExitStillCountsAsUnclean)
{
    const QString previous = leaveUncleanSession();
    Json state = readJson(marker());
    state["cleanExitAt"] = "2026-01-31T09:06:00Z";
    writeBytes(marker(), QByteArray::fromStdString(state.dump()));
    const auto summary = makeStore()->startSession();
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->previousSessionID, previous);
}

TEST_F(DiagnosticsRecovery, AnUnusableMarkerIsDeletedAndYieldsNoSummary)
{
    struct Case
    {
        const char* name;
        QByteArray marker;
    };
    const QByteArray valid =
        R"({"sessionID":"ID","startedAt":"2026-01-31T09:05:00Z","lastEventAt":"2026-01-31T09:05:00Z",)"
        R"("executableName":"fablewisp","processName":"fablewisp","processIdentifier":1,)"
        R"("operatingSystemVersion":"Debian"})";
    for (const Case& row :
         {Case{"notJson", "{\"sessionID\": "},
          Case{"withoutSessionID", QByteArray(valid).replace(R"("sessionID":"ID",)", "")},
          Case{"sessionIDLeavingTheRecoveredFolder", QByteArray(valid).replace("\"ID\"", "\"../../x\"")},
          Case{"emptyFile", ""}}) {
        SCOPED_TRACE(row.name);
        QDir(root).removeRecursively();
        writeBytes(marker(), row.marker);
        auto store = makeStore();
        EXPECT_EQ(store->startSession(), std::nullopt);
        store->finishSession("test");
        EXPECT_FALSE(QFileInfo::exists(marker()));
        EXPECT_TRUE(QDir(root + "/Recovered").isEmpty());
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/x"));
    }
}

TEST_F(DiagnosticsRecovery, CrashReportsAreChosenByNameExtensionAndTime)
{
    const QString previous = leaveUncleanSession();
    QDir().mkpath(crashFolder(1));
    placeReport(crashFolder(1) + "/fablewisp-100.crash", -300);  // exactly at the window's edge
    placeReport(crashFolder(1) + "/fablewisp-101.crash", -301);  // a second too old
    placeReport(crashFolder(1) + "/FABLEWISP_2026.IPS", 20);     // case does not matter
    placeReport(crashFolder(1) + "/fablewisp-102.txt", 20);      // another extension
    placeReport(crashFolder(1) + "/someone-else-103.crash", 20); // no name of ours
    placeReport(crashFolder(1) + "/Plumora-104.crash", 30);      // a constant name
    placeReport(dir.path() + "/elsewhere/fablewisp-secret.crash", 20);
    ASSERT_TRUE(QFile::link(dir.path() + "/elsewhere/fablewisp-secret.crash",
                            crashFolder(1) + "/fablewisp-link.crash"));
    QDir().mkpath(crashFolder(1) + "/fablewisp-folder.crash");

    auto store = makeStore({crashFolder(1), dir.path() + "/missing"});
    const auto summary = store->startSession();
    ASSERT_TRUE(summary.has_value());
    EXPECT_THAT(summary->copiedCrashReportNames,
                ElementsAre("FABLEWISP_2026.IPS", "Plumora-104.crash", "fablewisp-100.crash"));
    const QString copies = root + "/Recovered/" + previous + "/CrashReports";
    EXPECT_EQ(readBytes(copies + "/Plumora-104.crash"), readBytes(crashFolder(1) + "/Plumora-104.crash"));
    EXPECT_EQ(modeOf(copies + "/Plumora-104.crash"), 0600);
    EXPECT_EQ(modeOf(copies), 0700);
    EXPECT_EQ(sink.reports().back().metadata->at("copiedCrashReportCount"), "3");
    EXPECT_EQ(
        readJson(root + "/Recovered/" + previous + "/unexpected-exit.json").at("copiedCrashReportNames"),
        (Json{"FABLEWISP_2026.IPS", "Plumora-104.crash", "fablewisp-100.crash"}));
}

TEST_F(DiagnosticsRecovery, OnlyTheEightNewestAreCopiedAndEqualNamesAreMadeUnique)
{
    leaveUncleanSession();
    QDir().mkpath(crashFolder(1));
    QDir().mkpath(crashFolder(2));
    for (int index = 0; index < 8; ++index)
        placeReport(crashFolder(1) + QString("/fablewisp-%1.crash").arg(index), 10 + index);
    placeReport(crashFolder(2) + "/fablewisp-7.crash", 100); // the newest, same name as one above
    placeReport(crashFolder(2) + "/fablewisp-old.crash", 0); // the ninth newest: left out

    const auto summary = makeStore({crashFolder(1), crashFolder(2)})->startSession();
    ASSERT_TRUE(summary.has_value());
    EXPECT_THAT(summary->copiedCrashReportNames,
                ElementsAre("fablewisp-1.crash", "fablewisp-2.crash", "fablewisp-3.crash",
                            "fablewisp-4.crash", "fablewisp-5.crash", "fablewisp-6.crash",
                            "fablewisp-7-2.crash", "fablewisp-7.crash"));
}

TEST_F(DiagnosticsRecovery, CrashReportsThatCannotBeCopiedAreCountedAndTheSessionStillOpens)
{
    const QString previous = leaveUncleanSession();
    QDir().mkpath(crashFolder(1));
    placeReport(crashFolder(1) + "/fablewisp-1.crash", 10);
    placeReport(crashFolder(1) + "/fablewisp-2.crash", 20);
    // A file where the copies' folder should be.
    writeBytes(root + "/Recovered/" + previous + "/CrashReports", "in the way");

    auto store = makeStore({crashFolder(1)});
    const auto summary = store->startSession();
    ASSERT_TRUE(summary.has_value());
    EXPECT_TRUE(summary->copiedCrashReportNames.empty());
    EXPECT_EQ(summary->failedCrashReportCount, 2);
    EXPECT_EQ(
        readJson(root + "/Recovered/" + previous + "/unexpected-exit.json").at("failedCrashReportCount"), 2);
    EXPECT_EQ(sink.reports().back().metadata, (DiagnosticsMetadata{{"previousSessionID", previous},
                                                                   {"copiedCrashReportCount", "0"},
                                                                   {"failedCrashReportCount", "2"}}));
    ASSERT_TRUE(QFileInfo::exists(marker()));
    EXPECT_NE(readJson(marker()).at("sessionID"), previous.toStdString());
}

TEST(DiagnosticsRecoveryMessage, SaysHowManyCrashReportsWereCopied)
{
    PlumoraDiagnosticsRecoverySummary summary{
        .previousSessionID = "20260131-090500-0123ABCD",
        .startedAt = QDateTime(QDate(2026, 1, 31), QTime(9, 5), Qt::UTC),
        .lastEventAt = QDateTime(QDate(2026, 1, 31), QTime(9, 7), Qt::UTC),
        .detectedAt = QDateTime(QDate(2026, 1, 31), QTime(10, 0), Qt::UTC),
        .copiedCrashReportNames = {"a.crash", "b.crash"}};
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QDateTime local = summary.lastEventAt.toLocalTime();
    const QString when = locale.toString(local.date(), QLocale::ShortFormat) + " " +
                         locale.toString(local.time(), QLocale::ShortFormat);
    EXPECT_EQ(diagnosticsRecoveryMessage(summary, locale),
              "Fablewisp detected an unexpected exit from " + when + ". Copied 2 matching crash report(s).");
    summary.copiedCrashReportNames.clear();
    EXPECT_EQ(diagnosticsRecoveryMessage(summary, locale),
              "Fablewisp detected an unexpected exit from " + when +
                  ". No matching crash report was copied automatically.");
}

// The journal's child process (JournalChild.cpp), built beside this test.
QString journalChild()
{
    return QCoreApplication::applicationDirPath() + "/plumora_journal_child";
}

TEST_F(DiagnosticsRecovery, AFatalSignalLeavesANoteThatTheNextStartCopies)
{
    ASSERT_TRUE(QFile::exists(journalChild())) << journalChild().toStdString();
    const QString notes = dir.path() + "/CrashNotes";
    for (const char* signalName : {"SIGSEGV", "SIGABRT"}) {
        SCOPED_TRACE(signalName);
        QProcess child;
        child.start(journalChild(), {"crash", root, notes, signalName});
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();
        const QString pid = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        const QString note = notes + "/plumora_journal_child-" + pid + ".crash";
        ASSERT_TRUE(QFileInfo::exists(note)) << note.toStdString();
        EXPECT_EQ(modeOf(note), 0600);
        EXPECT_THAT(readBytes(note).toStdString(), ::testing::HasSubstr(std::string("(") + signalName + ")"));

        time.set(QDateTime::currentDateTimeUtc());
        auto store = makeStore({notes});
        const auto summary = store->startSession();
        ASSERT_TRUE(summary.has_value());
        EXPECT_THAT(summary->copiedCrashReportNames, ::testing::Contains(QFileInfo(note).fileName()));
        store->finishSession("test");
    }
}

// A process killed at any moment while it appends leaves a journal that parses, loses at most
// the event it was writing, and is found unclean by the next start. Four journals take turns,
// so the 200 kills take a quarter of the time.
TEST_F(DiagnosticsRecovery, KillingTheProcessWhileItAppendsLosesAtMostTheEventInFlight)
{
    ASSERT_TRUE(QFile::exists(journalChild())) << journalChild().toStdString();
    constexpr int kLanes = 4;
    constexpr int kRounds = 200;
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> delayMicroseconds(0, 1500);
    time.set(QDateTime::currentDateTimeUtc());
    const auto laneRoot = [&](int lane) { return dir.path() + "/lane" + QString::number(lane); };

    for (int round = 0; round < kRounds; round += kLanes) {
        std::vector<std::unique_ptr<QProcess>> children;
        for (int lane = 0; lane < kLanes; ++lane) {
            children.push_back(std::make_unique<QProcess>());
            children.back()->start(journalChild(), {"append", laneRoot(lane)});
        }
        // Each session is open once its child says so; each child is then killed at a random
        // moment of its appends.
        for (auto& child : children)
            ASSERT_TRUE(
                plumora::testing::waitUntil([&] { return child->canReadLine(); }, std::chrono::seconds(30)))
                << child->readAllStandardError().toStdString();
        for (auto& child : children) {
            QThread::usleep(delayMicroseconds(random));
            child->kill();
        }
        for (int lane = 0; lane < kLanes; ++lane) {
            SCOPED_TRACE("round " + std::to_string(round + lane));
            QProcess& child = *children[std::size_t(lane)];
            ASSERT_TRUE(child.waitForFinished());
            // Every event the child saw written is there, in order, and at most one more.
            qint64 confirmed = -1;
            for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
                if (!line.isEmpty() && line != "started")
                    confirmed = line.toLongLong();
            root = laneRoot(lane);
            const QString id = QString::fromStdString(readJson(marker()).at("sessionID").get<std::string>());
            const auto events = readDiagnosticsEventLog(sessionFolder(id) + "/events.ndjson");
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events[0].message, "Session started");
            const qint64 written = qint64(events.size()) - 1;
            EXPECT_GE(written, confirmed + 1);
            EXPECT_LE(written, confirmed + 2);
            for (qint64 index = 0; index < written; ++index)
                ASSERT_EQ(events[std::size_t(index + 1)].metadata->at("seq"), QString::number(index));

            auto store = makeStore();
            const auto summary = store->startSession();
            ASSERT_TRUE(summary.has_value());
            EXPECT_EQ(summary->previousSessionID, id);
            EXPECT_TRUE(
                QDir(root).entryList({".current-session.json.*"}, QDir::Hidden | QDir::Files).isEmpty());
            store->finishSession("test");
        }
    }
}

} // namespace
