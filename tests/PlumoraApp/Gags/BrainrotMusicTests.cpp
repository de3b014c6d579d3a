#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Gags/BrainrotMentionDetector.h"
#include "PlumoraApp/Gags/BrainrotMusicSession.h"
#include "PlumoraApp/Gags/GagsFixture.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraPlatformKit/Speech/SimSpeechAudioPlayer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace plumora::testing {
namespace {

using Messages = std::vector<QString>;

TEST(BrainrotMentions, MemeWordsMatchInTheirVariantFormsAndNothingElseDoes)
{
    struct Row
    {
        const char* text;
        bool mention;
    };
    for (const Row& row :
         {Row{"Bombardiro!", true}, Row{"I love brainrot", true}, Row{"brainrotting", true},
          Row{"SKIBIDI", true}, Row{"gyatt", true}, Row{"Trippi-Troppi", true}, Row{"brain-rot", true},
          Row{"brainz rot", false}, Row{"Lirilì Larilà", true}, Row{"Capuccino assassino", true},
          Row{"cappuccino asassino", true}, Row{"chimpanzini", true}, Row{"vaca saturno", true},
          Row{"vaca saturnos", false}, Row{"bombardiro crocodilo", true}, Row{"", false},
          Row{"?!... --", false}, Row{"what a lovely afternoon", false},
          Row{"the brain is a rotating thing", false}})
        EXPECT_EQ(BrainrotMentionDetector::mentionsBrainrot(QString::fromUtf8(row.text)), row.mention)
            << row.text;
}

TEST(BrainrotMentions, ASkeletonDropsMarksAndHAndCollapsesRuns)
{
    EXPECT_EQ(BrainrotMentionDetector::skeleton(QStringLiteral("Chimpanzini")), QStringLiteral("cimpanzini"));
    EXPECT_EQ(BrainrotMentionDetector::skeleton(QString::fromUtf8("Larilà")), QStringLiteral("larila"));
    // The runs collapse across a dropped "h" too.
    EXPECT_EQ(BrainrotMentionDetector::skeleton(QStringLiteral("ahha")), QStringLiteral("a"));
    EXPECT_EQ(BrainrotMentionDetector::skeletonized(QStringLiteral("  Brr  brr ")), QStringLiteral("br br"));
}

TEST(BrainrotSongVolume, TheSongRisesOverOneAndAHalfSecondsAndFadesOverTheLastTwo)
{
    struct Row
    {
        double elapsed;
        double duration;
        double volume;
    };
    for (const Row& row : {Row{0, 10.4, 0}, Row{0.75, 10.4, 0.125}, Row{1.5, 10.4, 0.25},
                           Row{8.39, 10.4, 0.25}, Row{9.4, 10.4, 0.125}, Row{10.4, 10.4, 0},
                           // A song shorter than the fade fades from the start: it stays silent.
                           Row{0.75, 1.5, 0}})
        EXPECT_NEAR(BrainrotMusicSession::songVolume(row.elapsed, row.duration, 0.25), row.volume, 1e-9)
            << row.elapsed << " of " << row.duration;
}

TEST(PartyLights, TheLightsFadeInOverEightTenthsAndAreGoneByEightSeconds)
{
    struct Row
    {
        double elapsed;
        double duration;
        double opacity;
    };
    for (const Row& row :
         {Row{-1, 15, 0}, Row{0, 15, 0}, Row{0.4, 15, 0.5}, Row{0.8, 15, 1}, Row{7, 15, 1}, Row{7.5, 30, 0.5},
          Row{8, 15, 0}, Row{4.5, 5, 0.5}, Row{0.22, 0.5, 0.275}, Row{0.5, 0.5, 0}})
        EXPECT_NEAR(PartyLightsFrame::envelope(row.elapsed, row.duration), row.opacity, 1e-9)
            << row.elapsed << " of " << row.duration;
}

TEST(PartyLights, TheBeamsStartAtTenAndTwelveDegreesAndReducedMotionHasNone)
{
    const QSizeF stage(1000, 600);
    const PartyLightsFrame start = PartyLightsFrame::at(0, 15, stage, {500, 400}, false);
    EXPECT_TRUE(start.beams);
    EXPECT_NEAR(start.leftBeam.angle, 10, 1e-9);
    EXPECT_NEAR(start.rightBeam.angle, 12, 1e-9);
    EXPECT_NEAR(start.leftBeam.centerX, 150, 1e-9);
    EXPECT_NEAR(start.rightBeam.centerY, 290, 1e-9);
    EXPECT_NEAR(start.washRadius, 750, 1e-9);
    EXPECT_NEAR(start.glowDiameter, 360, 1e-9);
    // Out of step: the periods differ.
    const PartyLightsFrame later = PartyLightsFrame::at(3.2, 15, stage, {500, 400}, false);
    EXPECT_NEAR(later.leftBeam.angle, 10, 1e-9);
    EXPECT_GT(std::abs(later.rightBeam.angle - 12), 1);

    const PartyLightsFrame calm = PartyLightsFrame::at(0.3, 15, stage, {500, 400}, true);
    EXPECT_FALSE(calm.beams);
    EXPECT_NEAR(calm.glowDiameter, 360, 1e-9);
    // The hues go round in 14 s instead of 6.
    EXPECT_NEAR(PartyLightsFrame::at(7, 15, stage, {}, true).wash.hueF(), 0.5, 0.01);
    EXPECT_NEAR(PartyLightsFrame::at(3, 15, stage, {}, false).wash.hueF(), 0.5, 0.01);
}

class BrainrotMusic : public GagsOnModel
{
protected:
    void SetUp() override
    {
        GagsOnModel::SetUp();
        setFlag(PlumoraFeatureAvailability::enabled);
    }
    BrainrotMusicSession& music() { return *model->gagsParts().brainrotMusic; }
    SimSpeechAudioPlayer& player() { return static_cast<SimSpeechAudioPlayer&>(*platform.speechPlayer); }
    void setFlag(PlumoraFeatureAvailability availability)
    {
        PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
        flags.brainrotMusic = availability;
        model->settingsParts().settings->setFeatureFlags(flags);
    }
    std::vector<JournalEntry> musicEvents()
    {
        std::vector<JournalEntry> events;
        for (JournalEntry& entry : readJournal(*diagnostics))
            if (entry.message.startsWith(QStringLiteral("brainrot_music")))
                events.push_back(std::move(entry));
        return events;
    }
    Messages musicMessages()
    {
        Messages messages;
        for (const JournalEntry& entry : musicEvents())
            messages.push_back(entry.message + QLatin1Char(':') +
                               entry.metadata.value(QStringLiteral("reason"))
                                   .toString(entry.metadata.value(QStringLiteral("duration_s")).toString()));
        return messages;
    }
    // A copy of the pack without its song (unless `song`), and also without its dances when
    // `dances` is false.
    void selectDoruWithout(const QTemporaryDir& folder, bool dances, bool song = false)
    {
        copyFolder(testPackCatalogFolder() + QStringLiteral("/Doru"),
                   folder.path() + QStringLiteral("/Doru"));
        const QString root = folder.path() + QStringLiteral("/Doru");
        if (!song)
            QFile::remove(root + QStringLiteral("/resources/brainrot_music.ogg"));
        if (!dances) {
            QFile manifest(root + QStringLiteral("/manifest.json"));
            ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
            QJsonObject json = QJsonDocument::fromJson(manifest.readAll()).object();
            manifest.close();
            QJsonObject animations = json.value(QStringLiteral("animations")).toObject();
            QJsonArray kept;
            for (const QJsonValue& event : animations.value(QStringLiteral("specialEvents")).toArray())
                if (!event.toObject()
                         .value(QStringLiteral("animation"))
                         .toString()
                         .contains(QStringLiteral("danc")))
                    kept.append(event);
            animations.insert(QStringLiteral("specialEvents"), kept);
            json.insert(QStringLiteral("animations"), animations);
            overwrite(root + QStringLiteral("/manifest.json"), QJsonDocument(json).toJson());
        }
        selectAndLoad(CompanionPackFolderReader::readPack(root, CompanionPackSource::bundled));
    }
    SimSpeechClipPlayer* song() { return player().lastPlayer(); }
};

TEST_F(BrainrotMusic, AMentionStartsADanceToTheSongThatFadesOverItsLastTwoSeconds)
{
    player().setClipLength(std::chrono::milliseconds(10400));
    music().noteUserText(QStringLiteral("bombardiro crocodilo"));
    ASSERT_TRUE(music().performing());
    EXPECT_DOUBLE_EQ(music().phase().duration, 10.4);
    ASSERT_NE(song(), nullptr);
    EXPECT_TRUE(song()->isPlaying());
    EXPECT_TRUE(playedClip(QStringLiteral("dancing")));
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, QStringLiteral("playful"));
    EXPECT_TRUE(model->desktopSubsystemParts().stage->desktopStageState->mountedLayers().contains(
        QStringLiteral("brainrotPartyLights")));
    EXPECT_TRUE(model->companionParts().animationParts->conversation()->conversationBaseIsExternallyOwned());
    EXPECT_EQ(musicEvents().front().metadata.value(QStringLiteral("has_audio")).toString(),
              QStringLiteral("true"));

    run(8.35);
    // Voice replies are on at the default volume: the louder target.
    EXPECT_NEAR(song()->volume(), 0.25, 1e-6);
    run(1.0);
    EXPECT_LT(song()->volume(), 0.2);
    ASSERT_TRUE(runUntil([&] { return !music().performing(); }, 1.2));
    EXPECT_EQ(song(), nullptr) << "the song is stopped and dropped";
    EXPECT_FALSE(played.back().contains(QStringLiteral("dancing"))) << "back in an idle pose";
    EXPECT_FALSE(model->desktopSubsystemParts().stage->desktopStageState->mountedLayers().contains(
        QStringLiteral("brainrotPartyLights")));
    EXPECT_FALSE(model->companionParts().animationParts->conversation()->conversationBaseIsExternallyOwned());
    EXPECT_EQ(musicMessages(), (Messages{QStringLiteral("brainrot_music_started:10"),
                                         QStringLiteral("brainrot_music_completed:completed")}));
}

TEST_F(BrainrotMusic, ALongSongIsCutAtThirtySeconds)
{
    player().setClipLength(seconds(95));
    music().begin(true);
    EXPECT_DOUBLE_EQ(music().phase().duration, 30);
    EXPECT_EQ(musicMessages(), Messages{QStringLiteral("brainrot_music_started:30")});
}

TEST_F(BrainrotMusic, WithoutASongTheDanceLastsFifteenSecondsAndWithoutADanceNothingStarts)
{
    QTemporaryDir danceOnly;
    selectDoruWithout(danceOnly, true);
    music().begin(true);
    EXPECT_DOUBLE_EQ(music().phase().duration, 15);
    EXPECT_EQ(musicEvents().back().metadata.value(QStringLiteral("has_audio")).toString(),
              QStringLiteral("false"));
    run(14.9);
    EXPECT_TRUE(music().performing());
    ASSERT_TRUE(runUntil([&] { return !music().performing(); }, 0.2));

    QTemporaryDir bare;
    selectDoruWithout(bare, false);
    music().begin(true);
    EXPECT_FALSE(music().active());
    EXPECT_EQ(musicMessages().back(), QStringLiteral("brainrot_music_skipped:no_content"));
}

// A song that cannot be read, or that opens with its length but will not start, is no song.
TEST_F(BrainrotMusic, AnUnplayableSongLeavesTheDanceAloneAndWithoutADanceNothingStarts)
{
    const struct
    {
        const char* name;
        void (*spoil)(SimSpeechAudioPlayer&);
    } rows[] = {
        {"not audio", [](SimSpeechAudioPlayer& p) { p.failNextPlayer(QStringLiteral("not audio")); }},
        {"opens but will not play", [](SimSpeechAudioPlayer& p) { p.refuseNextStart(); }},
    };
    player().setClipLength(seconds(9));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.spoil(player());
        music().begin(true);
        ASSERT_TRUE(music().performing());
        EXPECT_DOUBLE_EQ(music().phase().duration, 15);
        EXPECT_EQ(musicEvents().back().metadata.value(QStringLiteral("has_audio")).toString(),
                  QStringLiteral("false"));
        EXPECT_EQ(musicMessages().back(), QStringLiteral("brainrot_music_started:15"));
        EXPECT_TRUE(playedClip(QStringLiteral("dancing")));
        music().cancelIfActive();
    }

    QTemporaryDir songOnly;
    selectDoruWithout(songOnly, false, true);
    player().refuseNextStart();
    music().begin(true);
    EXPECT_FALSE(music().active()) << "the lights ran without a song or a dance";
    EXPECT_EQ(musicMessages().back(), QStringLiteral("brainrot_music_skipped:no_content"));
    EXPECT_FALSE(model->desktopSubsystemParts().stage->desktopStageState->mountedLayers().contains(
        QStringLiteral("brainrotPartyLights")));
}

TEST_F(BrainrotMusic, TheCooldownHoldsMentionsForTenMinutesButNotDeveloperStarts)
{
    player().setClipLength(seconds(5));
    music().noteUserText(QStringLiteral("tralalero tralala"));
    ASSERT_TRUE(music().performing());
    // The cooldown is tested first.
    music().noteUserText(QStringLiteral("brainrot"));
    EXPECT_EQ(musicMessages().back(), QStringLiteral("brainrot_music_skipped:cooldown"));
    ASSERT_TRUE(runUntil([&] { return !music().performing(); }, 6));
    run(599 - 5.1);
    music().noteUserText(QStringLiteral("brainrot"));
    EXPECT_EQ(musicMessages().back(), QStringLiteral("brainrot_music_skipped:cooldown"));
    // A developer start runs inside the cooldown and leaves its stamp alone.
    music().begin(true);
    EXPECT_TRUE(music().performing());
    music().cancelIfActive();
    run(1.2);
    music().noteUserText(QStringLiteral("brainrot"));
    EXPECT_TRUE(music().performing());
}

TEST_F(BrainrotMusic, ADeveloperStartDoesNotHoldBackTheNextMention)
{
    player().setClipLength(seconds(15));
    music().begin(true);
    run(10);
    // While the developer's dance runs, a mention finds it busy.
    music().noteUserText(QStringLiteral("skibidi"));
    EXPECT_EQ(musicMessages().back(), QStringLiteral("brainrot_music_skipped:already_active"));
    ASSERT_TRUE(runUntil([&] { return !music().performing(); }, 6));
    music().noteUserText(QStringLiteral("skibidi"));
    EXPECT_TRUE(music().performing());
}

TEST_F(BrainrotMusic, TheFlagAndTheCompanionDecideWhetherAMentionDances)
{
    music().noteUserText(QStringLiteral("hello there"));
    EXPECT_TRUE(musicEvents().empty()) << "no mention, no event";
    setFlag(PlumoraFeatureAvailability::visibleDisabled);
    music().noteUserText(QStringLiteral("brainrot"));
    EXPECT_EQ(musicMessages().back(), QStringLiteral("brainrot_music_skipped:flag_disabled"));
    setFlag(PlumoraFeatureAvailability::enabled);
    selectAndLoad(pebblePack());
    music().noteUserText(QStringLiteral("brainrot"));
    EXPECT_EQ(musicMessages().back(), QStringLiteral("brainrot_music_skipped:pack_not_supported"));
    EXPECT_FALSE(music().active());
}

TEST_F(BrainrotMusic, ACancelSilencesTheSongAtOnceAndTheOldTimelineDoesNothingMore)
{
    player().setClipLength(seconds(20));
    music().begin(true);
    QPointer<SimSpeechClipPlayer> playing = song();
    ASSERT_TRUE(playing);
    cancelAll();
    EXPECT_FALSE(music().active());
    EXPECT_TRUE(!playing || !playing->isPlaying());
    EXPECT_FALSE(model->desktopSubsystemParts().stage->desktopStageState->mountedLayers().contains(
        QStringLiteral("brainrotPartyLights")));
    run(25);
    EXPECT_EQ(musicMessages(), (Messages{QStringLiteral("brainrot_music_started:20"),
                                         QStringLiteral("brainrot_music_completed:cancelled")}));
    music().cancelIfActive();
    EXPECT_EQ(musicMessages().size(), 2u) << "a cancel while idle records nothing";
}

TEST_F(BrainrotMusic, TheQuietTargetIsUsedWhenSpokenRepliesAreOff)
{
    model->settingsParts().settings->setVoiceResponsesEnabled(false);
    player().setClipLength(seconds(10));
    music().begin(true);
    run(3);
    EXPECT_NEAR(song()->volume(), 0.12, 1e-6);
}

TEST_F(BrainrotMusic, WhatTheUserTypesReachesTheMusic)
{
    player().setClipLength(seconds(5));
    Q_EMIT model->chatTurnParts().turn->userTextSubmitted(QStringLiteral("Bombardiro!"));
    EXPECT_TRUE(music().performing());
}

} // namespace
} // namespace plumora::testing
