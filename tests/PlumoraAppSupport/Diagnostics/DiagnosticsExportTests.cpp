#include "PlumoraAppSupport/Diagnostics/DiagnosticsFixtures.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include "TestSupport/ZipEntries.h"

#include <gmock/gmock.h>

#include <map>

using namespace plumora;
using plumora::testing::JournalTest;
using plumora::testing::readZipEntries;

namespace {

using Level = PlumoraDiagnosticsLogLevel;

std::vector<std::string> namesOf(const std::map<std::string, QByteArray>& entries)
{
    std::vector<std::string> names;
    for (const auto& [name, data] : entries)
        names.push_back(name);
    return names;
}

class DiagnosticsExport : public JournalTest
{
protected:
    QString exports() const { return dir.path() + "/exports"; }
    void SetUp() override { QDir().mkpath(exports()); }
};

TEST_F(DiagnosticsExport, TheArchiveHoldsTheWholeJournalAndAManifestInOneTopFolder)
{
    auto store = makeStore();
    store->startSession();
    const QString id = QString::fromStdString(readJson(marker()).at("sessionID").get<std::string>());
    store->record(Level::info, "chat", "written before the export");
    time.advance(10);
    const QString archive =
        store->exportBundleArchive(exports() + "/Fablewisp-Diagnostics-20260131-090510.zip");
    EXPECT_EQ(archive, exports() + "/Fablewisp-Diagnostics-20260131-090510.zip");
    EXPECT_EQ(modeOf(archive), 0600);

    const auto entries = readZipEntries(archive);
    const std::string top = "Fablewisp-Diagnostics/";
    const std::string session = top + "Diagnostics/Sessions/" + id.toStdString() + "/";
    EXPECT_THAT(namesOf(entries),
                ::testing::UnorderedElementsAre(
                    top, top + "Diagnostics/", top + "Diagnostics/Recovered/", top + "Diagnostics/Sessions/",
                    session, session + "events.ndjson", session + "session.json",
                    top + "Diagnostics/current-session.json", top + "export-manifest.json"));
    EXPECT_EQ(entries.at(session + "events.ndjson"), readBytes(sessionFolder(id) + "/events.ndjson"));
    EXPECT_TRUE(entries.at(session + "events.ndjson").contains("written before the export"));
    EXPECT_EQ(parseJson(entries.at(top + "export-manifest.json")),
              (Json{{"exportedAt", "2026-01-31T09:05:10Z"},
                    {"sessionID", id.toStdString()},
                    {"bundleIdentifier", "com.plumora.fablewisp"},
                    {"executableName", "fablewisp"},
                    {"appVersion", "1.4.2"},
                    {"buildVersion", "87"}}));
}

TEST_F(DiagnosticsExport, WithoutAnOpenSessionTheManifestComesFromTheBundle)
{
    auto store = makeStore();
    const auto entries = readZipEntries(store->exportBundleArchive(exports() + "/out.zip"));
    EXPECT_EQ(parseJson(entries.at("Fablewisp-Diagnostics/export-manifest.json")),
              (Json{{"exportedAt", "2026-01-31T09:05:00Z"},
                    {"bundleIdentifier", "com.plumora.fablewisp"},
                    {"executableName", "fablewisp"},
                    {"appVersion", "1.4.2"},
                    {"buildVersion", "87"}}));
    EXPECT_TRUE(entries.count("Fablewisp-Diagnostics/Diagnostics/Sessions/")) << "the base folders are made";
}

TEST_F(DiagnosticsExport, TheArchiveNameEndsInZipWhateverItsCase)
{
    auto store = makeStore();
    struct Case
    {
        QString given;
        QString written;
    };
    for (const Case& row : {Case{"a.zip", "a.zip"}, Case{"b.ZIP", "b.ZIP"}, Case{"c.Zip", "c.Zip"},
                            Case{"d", "d.zip"}, Case{"e.tar", "e.tar.zip"}}) {
        EXPECT_EQ(store->exportBundleArchive(exports() + "/" + row.given), exports() + "/" + row.written);
        EXPECT_FALSE(readZipEntries(exports() + "/" + row.written).empty());
    }
}

TEST_F(DiagnosticsExport, AnExistingArchiveIsReplacedOnSuccessAndSurvivesAFailure)
{
    auto store = makeStore();
    store->startSession();
    writeBytes(exports() + "/old.zip", "an older export");
    store->exportBundleArchive(exports() + "/old.zip");
    EXPECT_TRUE(readZipEntries(exports() + "/old.zip").count("Fablewisp-Diagnostics/export-manifest.json"));

    // A folder at the destination cannot be replaced by the new archive.
    ASSERT_TRUE(QDir().mkpath(exports() + "/taken.zip/kept"));
    EXPECT_THROW(store->exportBundleArchive(exports() + "/taken.zip"), IoError);
    EXPECT_TRUE(QFileInfo(exports() + "/taken.zip/kept").isDir());
    EXPECT_THROW(store->exportBundleArchive(dir.path() + "/no/such/folder/x.zip"), IoError);
    EXPECT_THAT(QDir(exports()).entryList(QDir::Files | QDir::Hidden).join(',').toStdString(),
                ::testing::Eq("old.zip"))
        << "no partial archive is left behind";
}

TEST_F(DiagnosticsExport, AnArchiveSavedInsideTheJournalDoesNotPackItself)
{
    auto store = makeStore();
    store->startSession();
    const auto entries = readZipEntries(store->exportBundleArchive(root + "/inside.zip"));
    EXPECT_TRUE(entries.count("Fablewisp-Diagnostics/export-manifest.json"));
    for (const auto& [name, data] : entries)
        EXPECT_THAT(name, ::testing::Not(::testing::HasSubstr("inside.zip")));
}

} // namespace
