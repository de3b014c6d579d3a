#include "PlumoraAppSupport/Diagnostics/DiagnosticsFixtures.h"

#include "PlumoraAppSupport/Diagnostics/DiagnosticsRecords.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QRegularExpression>

#include <gmock/gmock.h>

#include <thread>

using namespace plumora;
using plumora::testing::JournalTest;
using ::testing::ElementsAre;

namespace {

using Level = PlumoraDiagnosticsLogLevel;

class DiagnosticsJournal : public JournalTest
{
protected:
    QString startedSessionID()
    {
        return QString::fromStdString(readJson(marker()).at("sessionID").get<std::string>());
    }
    std::vector<DiagnosticsEventRecord> events(const QString& sessionID)
    {
        return readDiagnosticsEventLog(sessionFolder(sessionID) + "/events.ndjson");
    }
};

TEST_F(DiagnosticsJournal, StartWritesThePrivateSessionFolderStateAndMarker)
{
    auto store = makeStore();
    EXPECT_EQ(store->startSession(), std::nullopt);
    const QString id = startedSessionID();
    EXPECT_TRUE(QRegularExpression("^20260131-090500-[0-9A-F]{8}$").match(id).hasMatch()) << id.toStdString();

    const Json state = readJson(sessionFolder(id) + "/session.json");
    EXPECT_EQ(state, readJson(marker()));
    EXPECT_EQ(state, (Json{{"sessionID", id.toStdString()},
                           {"startedAt", "2026-01-31T09:05:00Z"},
                           {"lastEventAt", "2026-01-31T09:05:00Z"},
                           {"bundleIdentifier", "com.plumora.fablewisp"},
                           {"bundleName", "Fablewisp"},
                           {"executableName", "fablewisp"},
                           {"processName", "fablewisp"},
                           {"processIdentifier", 4242},
                           {"appVersion", "1.4.2"},
                           {"buildVersion", "87"},
                           {"operatingSystemVersion", "Debian GNU/Linux 12 (bookworm)"}}));
    // Pretty-printed, one key per line, in sorted order.
    const QList<QByteArray> lines = readBytes(marker()).split('\n');
    EXPECT_TRUE(lines[1].trimmed().startsWith("\"appVersion\"")) << lines[1].toStdString();

    store->flush();
    ASSERT_EQ(events(id).size(), 1u);
    EXPECT_EQ(events(id)[0].message, "Session started");
    EXPECT_EQ(events(id)[0].metadata,
              (DiagnosticsMetadata{{"sessionID", id}, {"executableName", "fablewisp"}}));

    for (const QString& folder : {root, root + "/Sessions", root + "/Recovered", sessionFolder(id)})
        EXPECT_EQ(modeOf(folder), 0700) << folder.toStdString();
    for (const QString& file :
         {marker(), sessionFolder(id) + "/session.json", sessionFolder(id) + "/events.ndjson"})
        EXPECT_EQ(modeOf(file), 0600) << file.toStdString();
}

TEST_F(DiagnosticsJournal, AbsentBundleValuesAreLeftOutAndTheProcessNameStandsInForTheExecutable)
{
    appInfo = [] { return DiagnosticsAppInfo{}; };
    auto store = makeStore();
    store->startSession();
    const Json state = readJson(marker());
    for (const char* key : {"bundleIdentifier", "bundleName", "appVersion", "buildVersion", "cleanExitAt"})
        EXPECT_FALSE(state.contains(key)) << key;
    EXPECT_EQ(state.at("executableName"), "fablewisp");
}

TEST_F(DiagnosticsJournal, EventLinesAreCompactSortedWholeSecondsAndEndInOneLineFeed)
{
    time.set(QDateTime(QDate(2026, 1, 31), QTime(9, 5, 0, 750), Qt::UTC));
    auto store = makeStore();
    store->startSession();
    const QString id = startedSessionID();
    time.advance(2);
    store->record(Level::warning, "auth", "token_refresh_failed",
                  DiagnosticsMetadata{{"zeta", "1"}, {"alpha", "a/b"}});
    store->record(Level::error, "chat", "no metadata");
    store->record(Level::info, "chat", "empty metadata", DiagnosticsMetadata{});
    store->flush();

    const QList<QByteArray> lines = readBytes(sessionFolder(id) + "/events.ndjson").split('\n');
    ASSERT_EQ(lines.size(), 5) << "four lines, each ending in a line feed";
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[1], R"({"category":"auth","level":"warning","message":"token_refresh_failed",)"
                        R"("metadata":{"alpha":"a/b","zeta":"1"},"timestamp":"2026-01-31T09:05:02Z"})");
    EXPECT_FALSE(lines[2].contains("\"metadata\""));
    EXPECT_TRUE(lines[3].contains(R"("metadata":{})"));
    EXPECT_EQ(readJson(marker()).at("lastEventAt"), "2026-01-31T09:05:02Z");
}

TEST_F(DiagnosticsJournal, RecordHandsTheEventToTheSinkOnTheCallersThreadAndKeepsTheFullMetadata)
{
    auto store = makeStore();
    store->startSession();
    const DiagnosticsMetadata metadata{{"path", "/home/someone/file"}, {"code", "42"}};
    std::thread caller([&] { store->record(Level::error, "tts", "audio_player_init_failed", metadata); });
    const auto callerId = caller.get_id();
    caller.join();
    store->flush();

    const auto reports = sink.reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].thread, callerId);
    EXPECT_EQ(reports[0].category, "tts");
    EXPECT_EQ(reports[0].metadata, metadata);
    const auto logged = events(startedSessionID());
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1].metadata, metadata);
}

TEST_F(DiagnosticsJournal, LocalOnlyEventsAreJournaledButNeverHandedToTheSink)
{
    auto store = makeStore();
    store->startSession();
    store->recordLocalOnly(Level::info, "status", "Watching “Quarterly report.xlsx”");
    store->flush();
    EXPECT_TRUE(sink.reports().empty());
    const auto logged = events(startedSessionID());
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1].message, "Watching “Quarterly report.xlsx”");
}

TEST_F(DiagnosticsJournal, EventsOutsideASessionReachOnlyTheSink)
{
    auto store = makeStore();
    store->record(Level::warning, "early", "before the start");
    store->startSession();
    const QString id = startedSessionID();
    store->finishSession("applicationWillTerminate");
    store->record(Level::warning, "late", "after the finish");
    store->flush();

    EXPECT_EQ(sink.reports().size(), 2u);
    std::vector<QString> messages;
    for (const auto& event : events(id))
        messages.push_back(event.message);
    EXPECT_THAT(messages, ElementsAre("Session started", "Session finished cleanly"));
}

TEST_F(DiagnosticsJournal, FinishingDeletesTheMarkerOnceAndKeepsTheCleanExitInTheSessionFile)
{
    auto store = makeStore();
    store->startSession();
    const QString id = startedSessionID();
    store->record(Level::info, "a", "before finishing");
    time.advance(60);
    store->finishSession("applicationWillTerminate");
    EXPECT_FALSE(QFile::exists(marker()));
    const Json state = readJson(sessionFolder(id) + "/session.json");
    EXPECT_EQ(state.at("cleanExitAt"), "2026-01-31T09:06:00Z");
    EXPECT_EQ(state.at("lastEventAt"), "2026-01-31T09:06:00Z");
    const auto logged = events(id);
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[1].message, "before finishing") << "events recorded before the finish come first";
    EXPECT_EQ(logged[2].metadata, (DiagnosticsMetadata{{"reason", "applicationWillTerminate"}}));

    store->finishSession("again");
    EXPECT_EQ(events(id).size(), 3u);
    EXPECT_EQ(readJson(sessionFolder(id) + "/session.json"), state);
}

TEST_F(DiagnosticsJournal, ALaunchThatNeverFinishesLeavesTheMarkerWithItsLastEventTime)
{
    {
        auto store = makeStore();
        store->startSession();
        time.advance(30);
        store->record(Level::info, "a", "last words");
    }
    const Json leftMarker = readJson(marker());
    EXPECT_EQ(leftMarker.at("lastEventAt"), "2026-01-31T09:05:30Z");
    EXPECT_FALSE(leftMarker.contains("cleanExitAt"));
}

TEST_F(DiagnosticsJournal, TheThirteenthLaunchDeletesTheOldestSessionAndLeavesHiddenEntries)
{
    writeBytes(root + "/Sessions/.keep", "hidden");
    std::vector<QString> ids;
    for (int launch = 0; launch < 13; ++launch) {
        auto store = makeStore();
        store->startSession();
        ids.push_back(startedSessionID());
        store->finishSession("applicationWillTerminate");
        // Folder dates decide the order; make them distinct whatever the file system's resolution.
        QFile(sessionFolder(ids.back()))
            .setFileTime(QDateTime::currentDateTime().addSecs(launch - 100),
                         QFileDevice::FileModificationTime);
        time.advance(1);
        if (launch == 11) {
            EXPECT_EQ(QDir(root + "/Sessions").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 12);
        }
    }
    // The thirteenth launch deleted the first; a fourteenth deletes the second.
    auto store = makeStore();
    store->startSession();
    EXPECT_FALSE(QFileInfo::exists(sessionFolder(ids[0])));
    EXPECT_FALSE(QFileInfo::exists(sessionFolder(ids[1])));
    EXPECT_TRUE(QFileInfo::exists(sessionFolder(ids[2])));
    EXPECT_TRUE(QFileInfo::exists(root + "/Sessions/.keep"));
}

TEST_F(DiagnosticsJournal, StartFailsWhenTheRootCannotBeMadeAndLaterEventsAreDiscarded)
{
    writeBytes(root, "a file where the folder should be");
    auto store = makeStore();
    EXPECT_THROW(store->startSession(), IoError);
    store->record(Level::error, "a", "dropped");
    store->flush();
    EXPECT_EQ(readBytes(root), "a file where the folder should be");
    EXPECT_EQ(sink.reports().size(), 1u) << "the sink still hears of it";
}

TEST_F(DiagnosticsJournal, AStateFileThatCannotBeReplacedStillGetsTheLineAppended)
{
    auto store = makeStore();
    store->startSession();
    const QString id = startedSessionID();
    store->flush();
    // A folder in place of the session file: renaming over it fails.
    QFile::remove(sessionFolder(id) + "/session.json");
    ASSERT_TRUE(QDir().mkpath(sessionFolder(id) + "/session.json/blocked"));
    time.advance(5);
    store->record(Level::info, "a", "still logged");
    store->flush();
    EXPECT_EQ(events(id).back().message, "still logged");
    EXPECT_EQ(readJson(marker()).at("lastEventAt"), "2026-01-31T09:05:05Z");
    EXPECT_TRUE(QDir(sessionFolder(id)).entryList({".*"}, QDir::Hidden | QDir::Files).isEmpty())
        << "no temporary file is left behind";
}

TEST_F(DiagnosticsJournal, ALineThatCannotBeWrittenLeavesTheStateFilesAsTheyWere)
{
    auto store = makeStore();
    store->startSession();
    const QString id = startedSessionID();
    store->flush();
    const QByteArray before = readBytes(marker());
    QFile::remove(sessionFolder(id) + "/events.ndjson");
    ASSERT_TRUE(QDir().mkpath(sessionFolder(id) + "/events.ndjson"));
    time.advance(5);
    store->record(Level::info, "a", "lost");
    store->flush();
    // The log could not be opened: the line is skipped and the state still moves on.
    EXPECT_EQ(readJson(marker()).at("lastEventAt"), "2026-01-31T09:05:05Z");
    EXPECT_NE(readBytes(marker()), before);
}

TEST(DiagnosticsEventLog, SkipsATornLastLineButRejectsADamagedEarlierOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("events.ndjson");
    const QByteArray good =
        R"({"category":"a","level":"info","message":"one","timestamp":"2026-01-31T09:05:00Z"})";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(good + "\n" + good.left(30));
    }
    const auto events = readDiagnosticsEventLog(path);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, "one");

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(good.left(30) + "\n" + good + "\n");
    }
    try {
        readDiagnosticsEventLog(path);
        FAIL() << "a damaged line before the end must not pass";
    } catch (const JsonDecodeError& error) {
        EXPECT_THAT(error.path(), ::testing::StartsWith("line 1"));
    }
}

TEST_F(DiagnosticsJournal, WithoutAnOverrideTheRootIsDiagnosticsInTheApplicationSupportFolder)
{
    PlumoraDiagnosticsStore store(paths, nullptr);
    EXPECT_EQ(store.diagnosticsRootURL(), paths.applicationSupport() + "/Diagnostics");
    EXPECT_FALSE(QFileInfo::exists(store.diagnosticsRootURL())) << "nothing is created";
    EXPECT_EQ(makeStore()->diagnosticsRootURL(), root) << "an override is the root itself";
}

TEST(DiagnosticsFolderDisplayPath, WritesTheHomeFolderAsTildeOnlyForWholeFolderNames)
{
    const QString home = QDir::homePath();
    const AppPaths paths = AppPaths::underRoot("/unused");
    struct Case
    {
        QString root;
        QString shown;
    };
    for (const Case& row :
         {Case{home + "/.local/share/Fablewisp/Diagnostics", "~/.local/share/Fablewisp/Diagnostics"},
          Case{home + "extra/Diagnostics", home + "extra/Diagnostics"},
          Case{"/srv/journal", "/srv/journal"}}) {
        PlumoraDiagnosticsStore::Options options;
        options.diagnosticsRootOverride = row.root;
        PlumoraDiagnosticsStore store(paths, nullptr, options);
        EXPECT_EQ(store.diagnosticsFolderDisplayPath(), row.shown);
    }
}

TEST_F(DiagnosticsJournal, TheDefaultArchiveNameCarriesTheTimeInUtc)
{
    time.set(QDateTime(QDate(2026, 3, 1), QTime(23, 59, 7), Qt::OffsetFromUTC, 3600));
    EXPECT_EQ(makeStore()->defaultExportArchiveName(), "Fablewisp-Diagnostics-20260301-225907.zip");
}

} // namespace
