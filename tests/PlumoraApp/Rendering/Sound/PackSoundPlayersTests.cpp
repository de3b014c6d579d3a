#include "PlumoraApp/Rendering/Sound/OneShotPackAudioPlayer.h"
#include "PlumoraApp/Rendering/Sound/PackEventAudioResolver.h"
#include "PlumoraApp/Rendering/Sound/PackSoundBank.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCompanionKit/Catalog/CompanionLibrary.h"
#include "PlumoraPlatformKit/Audio/SimAudioOutput.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace plumora;

namespace {

// The generated Pebble test pack, as the library loads it.
const CompanionPack& testPack()
{
    static const CompanionPack pack = [] {
        QTemporaryDir dropIns;
        auto packs =
            CompanionLibrary(plumora::testing::buildPath(QStringLiteral("test-resources/CompanionPacks")),
                             dropIns.path())
                .loadPacks();
        const auto pebble = std::find_if(packs.begin(), packs.end(),
                                         [](const CompanionPack& pack) { return pack.id() == "pebble"; });
        EXPECT_NE(pebble, packs.end());
        return *pebble;
    }();
    return pack;
}

CompanionStaticAudioManifest record(const QString& type, const QString& url,
                                    std::optional<QString> identifier)
{
    return {type, url, std::move(identifier), std::nullopt};
}

// A pack in a temporary folder holding `files` (each a few bytes), declaring `records`.
class SoundPackFolder
{
public:
    SoundPackFolder(const QStringList& files, std::vector<CompanionStaticAudioManifest> records)
    {
        for (const QString& name : files) {
            QDir().mkpath(QFileInfo(path(name)).absolutePath());
            QFile file(path(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("RIFF");
        }
        CompanionPackManifest manifest = testPack().manifest();
        manifest.service = CompanionServiceManifest{};
        manifest.service->staticAudio = std::move(records);
        m_pack.emplace(manifest, CompanionPackSource::project, QUrl::fromLocalFile(m_folder.path()));
    }
    const CompanionPack& pack() const { return *m_pack; }
    QString path(const QString& name) const { return QDir(m_folder.path()).filePath(name); }

private:
    QTemporaryDir m_folder;
    std::optional<CompanionPack> m_pack;
};

TEST(PackEventAudioResolver, OnlyEventRecordsWithAnIdentifierAndAnExistingFileCount)
{
    SoundPackFolder folder(
        {"a.wav", "b.wav", "sounds/c.wav", "d.wav"},
        {record("music", "a.wav", QString("alpha")), record("event", "missing.wav", QString("beta")),
         record("event", "b.wav", QString("beta")), record("event", "sounds/c.wav", std::nullopt),
         record("event", "sounds/c.wav", QString("gamma")), record("Event", "d.wav", QString("delta"))});
    const auto map = PackEventAudioResolver::resolvedMap(&folder.pack());
    EXPECT_EQ(map, (std::map<QString, QString>{{"beta", folder.path("b.wav")},
                                               {"gamma", folder.path("sounds/c.wav")}}));
    EXPECT_EQ(PackEventAudioResolver::resolve("beta", &folder.pack()), folder.path("b.wav"));
    EXPECT_EQ(PackEventAudioResolver::resolve("alpha", &folder.pack()), std::nullopt);
    EXPECT_EQ(PackEventAudioResolver::resolve("delta", &folder.pack()), std::nullopt);
    EXPECT_TRUE(PackEventAudioResolver::resolvedMap(nullptr).empty());
    EXPECT_EQ(PackEventAudioResolver::resolve("beta", nullptr), std::nullopt);
}

TEST(PackEventAudioResolver, DuplicateIdentifiersResolveToTheFirstButMapToTheLast)
{
    SoundPackFolder folder({"first.wav", "second.wav"}, {record("event", "first.wav", QString("hop")),
                                                         record("event", "second.wav", QString("hop"))});
    EXPECT_EQ(PackEventAudioResolver::resolve("hop", &folder.pack()), folder.path("first.wav"));
    EXPECT_EQ(PackEventAudioResolver::resolvedMap(&folder.pack()).at("hop"), folder.path("second.wav"));
}

// Names are resolved through the pack only: a file outside its folder is never played, even
// when it exists.
TEST(PackEventAudioResolver, FilesOutsideThePackFolderAreNeverFound)
{
    QTemporaryDir outside;
    QFile secret(QDir(outside.path()).filePath("secret.wav"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("RIFF");
    secret.close();
    SoundPackFolder folder(
        {}, {record("event", QFileInfo(secret).absoluteFilePath(), QString("abs")),
             record("event", "../" + QFileInfo(outside.path()).fileName() + "/secret.wav", QString("up"))});
    EXPECT_TRUE(PackEventAudioResolver::resolvedMap(&folder.pack()).empty());
    EXPECT_EQ(PackEventAudioResolver::resolve("up", &folder.pack()), std::nullopt);
}

NativeSpineAnimationEvent userEvent(const QString& name)
{
    return {NativeSpineAnimationEventType::userEvent, 0, QString("walk"), name};
}

struct RecordedDiagnostic
{
    PlumoraDiagnosticsLogLevel level;
    QString category;
    QString message;
    DiagnosticsMetadata metadata;
};

// Keeps every event the journal hands on.
class RecordedDiagnostics final : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        events.push_back({level, category, message, metadata.value_or(DiagnosticsMetadata{})});
    }
    std::vector<RecordedDiagnostic> events;
};

// The event player over the Sim output, on the generated test pack.
class SpineEventAudioPlayerTest : public plumora::testing::VirtualClockTest
{
protected:
    SimAudioOutput output{clock};
    PackSoundBank sounds{output};
    RecordedDiagnostics reported;
    std::vector<RecordedDiagnostic>& diagnostics = reported.events;
    QTemporaryDir journalRoot;
    PlumoraDiagnosticsStore journal{AppPaths::underRoot(journalRoot.path()), &reported};
    SpineEventAudioPlayer player{{.output = output, .sounds = sounds, .diagnostics = &journal}};
    const CompanionPack& pack = testPack();

    QString sound(const QString& name) const { return *pack.resolveFile("resources/" + name + ".wav"); }
    QStringList playedSources() const
    {
        QStringList sources;
        for (const auto& played : output.played())
            sources << played.source;
        return sources;
    }
    void drainAndDecode(const std::vector<NativeSpineAnimationEvent>& events, std::uint64_t token,
                        const CompanionPack* from)
    {
        player.drain(events, from, token);
        clock.runDue();
    }
};

TEST_F(SpineEventAudioPlayerTest, PlaysEachUserEventOfAFrameOnce)
{
    drainAndDecode({userEvent("footstep"), userEvent("hop")}, 1, &pack);
    drainAndDecode({userEvent("footstep"), userEvent("hop")}, 1, &pack);
    EXPECT_EQ(playedSources(), (QStringList{sound("footstep"), sound("hop")}));
    drainAndDecode({userEvent("footstep")}, 2, &pack);
    EXPECT_EQ(playedSources().size(), 3);
}

TEST_F(SpineEventAudioPlayerTest, EmptyFrameConsumesItsTokenAndPlaysNothing)
{
    drainAndDecode({}, 7, &pack);
    drainAndDecode({userEvent("hop")}, 7, &pack);
    EXPECT_TRUE(output.played().empty());
    EXPECT_TRUE(diagnostics.empty()) << "no map is built for a frame without events";
}

TEST_F(SpineEventAudioPlayerTest, OnlyMappedUserEventsMakeASound)
{
    drainAndDecode({{NativeSpineAnimationEventType::start, 0, QString("hop"), std::nullopt},
                    {NativeSpineAnimationEventType::complete, 0, QString("hop"), QString("hop")},
                    {NativeSpineAnimationEventType::userEvent, 0, QString("walk"), std::nullopt},
                    userEvent("unknown"),
                    userEvent("land")},
                   1, &pack);
    EXPECT_EQ(playedSources(), QStringList{sound("land")});
}

TEST_F(SpineEventAudioPlayerTest, SeventhSoundStopsTheOldest)
{
    for (std::uint64_t frame = 1; frame <= 6; ++frame)
        drainAndDecode({userEvent("footstep")}, frame, &pack);
    EXPECT_TRUE(output.stopped().empty());
    drainAndDecode({userEvent("hop")}, 7, &pack);
    EXPECT_EQ(output.stopped(), std::vector<AudioVoiceId>{output.played().front().voice});
    EXPECT_EQ(player.heldSoundCount(), 6);
    EXPECT_EQ(output.playingSources().size(), 6);
}

TEST_F(SpineEventAudioPlayerTest, DecodesEachSoundOnceAndReportsTheMapOnce)
{
    for (std::uint64_t frame = 1; frame <= 4; ++frame)
        drainAndDecode({userEvent("footstep"), userEvent("hop")}, frame, &pack);
    EXPECT_EQ(output.loadRequests().count(sound("footstep")), 1);
    EXPECT_EQ(output.loadRequests().count(sound("hop")), 1);
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].level, PlumoraDiagnosticsLogLevel::info);
    EXPECT_EQ(diagnostics[0].category, "companion");
    EXPECT_EQ(diagnostics[0].message, "spine_event_audio_map_built");
    EXPECT_EQ(diagnostics[0].metadata, (DiagnosticsMetadata{{"count", "4"}}));
}

TEST_F(SpineEventAudioPlayerTest, SamePackFolderKeepsTheMapAndNoPackClearsIt)
{
    drainAndDecode({userEvent("hop")}, 1, &pack);
    const CompanionPack sameFolder(pack.manifest(), CompanionPackSource::applicationSupport, pack.rootURL());
    drainAndDecode({userEvent("hop")}, 2, &sameFolder);
    EXPECT_EQ(diagnostics.size(), 1u);
    drainAndDecode({userEvent("hop")}, 3, nullptr);
    ASSERT_EQ(diagnostics.size(), 2u);
    EXPECT_EQ(diagnostics[1].metadata, (DiagnosticsMetadata{{"count", "0"}}));
    EXPECT_EQ(output.played().size(), 2u);
}

TEST_F(SpineEventAudioPlayerTest, StopAllKeepsTheTokenAndResetForgetsIt)
{
    drainAndDecode({userEvent("hop"), userEvent("land")}, 1, &pack);
    player.stopAll();
    EXPECT_EQ(output.stopped().size(), 2u);
    drainAndDecode({userEvent("hop")}, 1, &pack);
    EXPECT_EQ(output.played().size(), 2u) << "the token survived stopAll";
    player.reset();
    drainAndDecode({userEvent("hop")}, 1, &pack);
    EXPECT_EQ(output.played().size(), 3u);
    EXPECT_EQ(diagnostics.size(), 2u) << "the map was built again";
}

TEST_F(SpineEventAudioPlayerTest, SoundStillDecodingWhenStoppedNeverStarts)
{
    player.drain({userEvent("hop")}, &pack, 1);
    player.stopAll();
    clock.runDue();
    EXPECT_TRUE(output.played().empty());
    EXPECT_EQ(player.heldSoundCount(), 0);
}

TEST_F(SpineEventAudioPlayerTest, UndecodableSoundPlaysNothingAndIsNotRetried)
{
    output.failDecoding(sound("hop"), QStringLiteral("the sound file could not be decoded"));
    drainAndDecode({userEvent("hop"), userEvent("land")}, 1, &pack);
    drainAndDecode({userEvent("hop")}, 2, &pack);
    EXPECT_EQ(playedSources(), QStringList{sound("land")});
    EXPECT_EQ(player.heldSoundCount(), 1);
    EXPECT_EQ(output.loadRequests().count(sound("hop")), 1);
    ASSERT_TRUE(sounds.problem(sound("hop")));
    EXPECT_EQ(sounds.problem(sound("hop"))->path(), sound("hop"));
}

TEST_F(SpineEventAudioPlayerTest, KnownUnplayableSoundDoesNotPushOutAPlayingOne)
{
    output.failDecoding(sound("hop"), QStringLiteral("the sound file could not be decoded"));
    drainAndDecode({userEvent("hop")}, 1, &pack);
    for (std::uint64_t frame = 2; frame <= 7; ++frame)
        drainAndDecode({userEvent("footstep")}, frame, &pack);
    drainAndDecode({userEvent("hop")}, 8, &pack);
    EXPECT_TRUE(output.stopped().empty());
    EXPECT_EQ(output.playingSources().size(), 6);
}

// A pack whose declared sound files are empty or gone plays nothing for them and keeps going.
TEST_F(SpineEventAudioPlayerTest, EmptyAndMissingFilesOfAPackAreSilent)
{
    SoundPackFolder folder({"hop.wav", "land.wav", "step.wav"},
                           {record("event", "hop.wav", QString("hop")),
                            record("event", "land.wav", QString("land")),
                            record("event", "step.wav", QString("step"))});
    QFile::resize(folder.path("hop.wav"), 0);
    QFile::remove(folder.path("step.wav"));
    drainAndDecode({userEvent("hop"), userEvent("step"), userEvent("land")}, 1, &folder.pack());
    EXPECT_EQ(playedSources(), QStringList{folder.path("land.wav")});
    ASSERT_TRUE(sounds.problem(folder.path("hop.wav")));
    EXPECT_EQ(diagnostics.at(0).metadata, (DiagnosticsMetadata{{"count", "2"}}));
}

class OneShotPackAudioPlayerTest : public plumora::testing::VirtualClockTest
{
protected:
    SimAudioOutput output{clock};
    PackSoundBank sounds{output};
    OneShotPackAudioPlayer player{{.output = output, .sounds = sounds}};
};

TEST_F(OneShotPackAudioPlayerTest, PlaysTheSwarmEntranceOfTheGeneratedPack)
{
    player.play("scubbaaa", &testPack());
    clock.runDue();
    ASSERT_EQ(output.played().size(), 1u);
    EXPECT_TRUE(output.played()[0].source.endsWith("/resources/scubbaaa.wav"));
    EXPECT_TRUE(player.hasPlayer());
    output.finishVoice(output.played()[0].voice);
    EXPECT_FALSE(player.hasPlayer());
}

TEST_F(OneShotPackAudioPlayerTest, NewSoundStopsTheOldOneButAnUnknownOneDoesNot)
{
    player.play("hop", &testPack());
    clock.runDue();
    player.play("nothing-by-this-name", &testPack());
    EXPECT_TRUE(output.stopped().empty());
    player.play("land", &testPack());
    clock.runDue();
    EXPECT_EQ(output.stopped(), std::vector<AudioVoiceId>{output.played()[0].voice});
    EXPECT_EQ(output.playingSources().size(), 1);
}

TEST_F(OneShotPackAudioPlayerTest, ResolvableButUndecodableSoundStillStopsTheCurrentOne)
{
    const QString land = *testPack().resolveFile("resources/land.wav");
    output.failDecoding(land, QStringLiteral("the sound file could not be decoded"));
    player.play("hop", &testPack());
    clock.runDue();
    player.play("land", &testPack());
    clock.runDue();
    EXPECT_EQ(output.stopped().size(), 1u);
    EXPECT_TRUE(output.playingSources().isEmpty());
    EXPECT_FALSE(player.hasPlayer());
}

TEST_F(OneShotPackAudioPlayerTest, UsesTheFirstOfTwoRecordsWithOneIdentifier)
{
    SoundPackFolder folder({"first.wav", "second.wav"}, {record("event", "first.wav", QString("hop")),
                                                         record("event", "second.wav", QString("hop"))});
    player.play("hop", &folder.pack());
    clock.runDue();
    ASSERT_EQ(output.played().size(), 1u);
    EXPECT_EQ(output.played()[0].source, folder.path("first.wav"));
}

} // namespace
