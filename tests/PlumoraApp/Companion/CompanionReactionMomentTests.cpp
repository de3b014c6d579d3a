#include "CompanionAnimationPartsFixture.h"
#include "PlumoraApp/Companion/CompanionDanceOnRequest.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "TestSupport/QtPrinters.h"

#include <QTemporaryDir>

namespace plumora::testing {
namespace {

using Intent = CompanionReactionIntent;

class ReactionPlaybacks : public CompanionAnimationPartsTest
{
protected:
    void SetUp() override { loadWithScene(pebblePack()); }
};

TEST_F(ReactionPlaybacks, AnEffectClipWinsThenThePacksExpressionWhichFrustrationTriesLast)
{
    using Role = CompanionAnimationSemanticRole;
    const CompanionAnimationSemanticRoleSet effects{Role::pet,   Role::effect,    Role::tear,
                                                    Role::sweat, Role::angryMark, Role::star};
    // Affection's petting group finds the pack's patting clip before its happy expression.
    const auto affection = reactions.preferredReactionPlayback(Intent::affection);
    ASSERT_TRUE(affection);
    EXPECT_EQ(affection->animationName, "pebble_patting_A_phase3_loop");
    EXPECT_FALSE(affection->loops);

    int expressionAnswers = 0;
    for (Intent intent : allCases<Intent>) {
        const auto& definition = CompanionReactionCatalog::definition(intent);
        const bool hasEffectGroup = std::any_of(
            definition.directRoleGroups.begin(), definition.directRoleGroups.end(), [&](const auto& group) {
                return CompanionAnimationSemanticRoleSet::of(group).intersects(effects);
            });
        if (!definition.packExpression || hasEffectGroup || intent == Intent::frustration ||
            intent == Intent::disgusted)
            continue;
        const auto expression = resolution.packExpressionAnimationName(*definition.packExpression);
        EXPECT_EQ(reactions.preferredReactionPlayback(intent),
                  (CompanionAnimationPlayback{expression, false, {}, {}, definition.emote}))
            << rawValue(intent).toStdString();
        ++expressionAnswers;
    }
    EXPECT_GT(expressionAnswers, 0);

    // The pack's overlay sets answer frustration before its angry expression would.
    const auto frustration = reactions.preferredReactionPlayback(Intent::frustration);
    ASSERT_TRUE(frustration);
    EXPECT_TRUE(frustration->loops);
    EXPECT_FALSE(frustration->overlayTracks.empty());
}

TEST_F(ReactionPlaybacks, IntentChoiceDeduplicatesAndFallsBackToTheWholeList)
{
    scene.setCompanionScene(nullptr);
    scene.setCompanionAnimationSemantics(std::nullopt);
    scene.setSelectedPack(manifestPack(QStringLiteral("bare")));
    EXPECT_EQ(reactions.supportedReactionIntent({Intent::shy, Intent::shy}), Intent::shy);
    EXPECT_EQ(reactions.supportedReactionIntent({}), std::nullopt);
    EXPECT_EQ(reactions.firstSupportedReactionIntent({Intent::cozy, Intent::comfort}), Intent::cozy);
    EXPECT_EQ(reactions.firstSupportedReactionIntent({}), std::nullopt);
    QSet<Intent> seen;
    for (int attempt = 0; attempt < 60; ++attempt)
        seen.insert(reactions.preferredReactIntent());
    EXPECT_EQ(seen,
              (QSet<Intent>{Intent::surprise, Intent::playful, Intent::frustration, Intent::curiosity}));
}

TEST_F(ReactionPlaybacks, ChatWithoutRecognisedWordsReactsPlayfully)
{
    const auto playback = reactions.chatReactionPlayback(QStringLiteral("xyzzy"), QStringLiteral("plugh"));
    EXPECT_EQ(playback.emote, CompanionReactionCatalog::definition(Intent::playful).emote);

    scene.setCompanionScene(nullptr);
    scene.setCompanionAnimationSemantics(std::nullopt);
    scene.setSelectedPack(manifestPack(QStringLiteral("bare")));
    const auto generic = reactions.chatReactionPlayback(QStringLiteral("xyzzy"), QStringLiteral("plugh"));
    EXPECT_EQ(generic,
              (CompanionAnimationPlayback{
                  std::nullopt, false, {}, {}, CompanionReactionCatalog::definition(Intent::playful).emote}));
}

class AmbientMoments : public CompanionAnimationPartsTest
{
protected:
    void SetUp() override
    {
        loadWithScene(pebblePack());
        // 10:00 local: no hour rule applies.
        clock.setWallTime(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    }
    bool hasCandidate(Intent intent) const
    {
        const auto candidates = ambient.ambientReactionCandidates();
        return std::find(candidates.begin(), candidates.end(), intent) != candidates.end();
    }
};

TEST_F(AmbientMoments, EnergyAndTimeInContextAddTheirIntentsOnlyPastTheirThresholds)
{
    autonomy.deficit = 12.5;
    EXPECT_FALSE(hasCandidate(Intent::cozy)) << "a level of exactly 0.8 adds no cozy";
    autonomy.deficit = 12.4;
    EXPECT_TRUE(hasCandidate(Intent::cozy));
    autonomy.deficit = 46.875;
    EXPECT_FALSE(hasCandidate(Intent::tired)) << "a level of exactly 3 adds no tired";
    autonomy.deficit = 47;
    EXPECT_TRUE(hasCandidate(Intent::tired));

    autonomy.deficit = 30;
    autonomy.category = CompanionContextCategory::document;
    autonomy.startedAt = clock.now().addSecs(-500);
    EXPECT_FALSE(hasCandidate(Intent::cozy));
    autonomy.startedAt = clock.now().addSecs(-601);
    EXPECT_TRUE(hasCandidate(Intent::cozy));
    EXPECT_FALSE(hasCandidate(Intent::bored));
    autonomy.startedAt = clock.now().addSecs(-901);
    EXPECT_TRUE(hasCandidate(Intent::bored));
}

TEST_F(AmbientMoments, TheHourTheMoodAndItsDecayShapeTheCandidates)
{
    clock.setWallTime(QDateTime(QDate(2026, 3, 2), QTime(23, 30)));
    EXPECT_TRUE(hasCandidate(Intent::tired));
    clock.setWallTime(QDateTime(QDate(2026, 3, 2), QTime(12, 15)));
    EXPECT_TRUE(hasCandidate(Intent::hungry));

    scene.updateState([&](CompanionRuntimeState& state) {
        state.emotion = CompanionEmotionState{CompanionEmotionMood::angry, 1.0, clock.now()};
    });
    EXPECT_TRUE(hasCandidate(Intent::frustration));
    advanceSeconds(30);
    EXPECT_FALSE(hasCandidate(Intent::frustration)) << "the emotion has faded out";
}

TEST_F(AmbientMoments, AMomentCarriesTheStatusALineAndAHoldWithinItsRange)
{
    const auto intent = reactions.supportedReactionIntent(ambient.ambientReactionCandidates());
    ASSERT_TRUE(intent);
    const auto moment = ambient.ambientReactionMoment();
    ASSERT_TRUE(moment);
    EXPECT_TRUE(moment->status.startsWith(QStringLiteral("Pebble "))) << moment->status.toStdString();
    ASSERT_TRUE(moment->message);
    EXPECT_TRUE(
        PlumoraAmbientCommentaryLibrary::ambientReactionCandidates(*intent).contains(*moment->message))
        << moment->message->toStdString();
    EXPECT_GE(moment->holdSeconds, 2.7);
    EXPECT_LE(moment->holdSeconds, 3.5);

    const auto surprise = ambient.surpriseReactionMoment();
    ASSERT_TRUE(surprise);
    EXPECT_GE(surprise->holdSeconds, 2.8);
    EXPECT_LE(surprise->holdSeconds, 3.6);
}

TEST_F(AmbientMoments, CursorAttentionAlwaysLoopsAndAttends)
{
    using Pose = DesktopCursorAttentionPose;
    for (auto pose : {Pose::leftUp, Pose::left, Pose::leftDown, Pose::centerUp, Pose::center,
                      Pose::centerDown, Pose::rightUp, Pose::right, Pose::rightDown}) {
        const auto playback = ambient.cursorAttentionPlayback(pose);
        EXPECT_TRUE(playback.loops);
        EXPECT_EQ(playback.emote, "attend");
        EXPECT_TRUE(playback.animationName);
    }
    scene.setCompanionScene(nullptr);
    scene.setCompanionAnimationSemantics(std::nullopt);
    scene.setSelectedPack(manifestPack(QStringLiteral("bare")));
    EXPECT_EQ(ambient.cursorAttentionPlayback(DesktopCursorAttentionPose::left),
              (CompanionAnimationPlayback{std::nullopt, true, {}, {}, "attend"}));
}

class DanceOnRequest : public CompanionAnimationPartsTest
{
protected:
    void SetUp() override { loadWithScene(pebblePack()); }

    struct RecordingSink final : DiagnosticsReportSink
    {
        void report(PlumoraDiagnosticsLogLevel, const QString&, const QString& message,
                    const std::optional<DiagnosticsMetadata>&) override
        {
            messages.push_back(message);
        }
        QStringList messages;
    };

    QTemporaryDir root;
    RecordingSink sink;
    PlumoraDiagnosticsStore diagnostics{AppPaths::underRoot(root.path()), &sink};
    CompanionDanceOnRequest dance{services, &diagnostics};
};

TEST_F(DanceOnRequest, PlaysTheSignatureDanceFromTheStartAndHoldsOtherReactionsOff)
{
    figure.responseExpiresAt = clock.now().addSecs(-1);
    dance.performDanceOnRequest();
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(trackClip(applied.back(), 0), "pebble_dancing_A_loop");
    EXPECT_EQ(scene.state().lastEmote, "music");
    EXPECT_EQ(figure.presenceMessage, "Pebble shows off a little dance");
    EXPECT_EQ(figure.heldUntil, clock.now().addMSecs(3400));
    const double duration = *services.sceneDuration(QStringLiteral("pebble_dancing_A_loop"));
    const double hold = duration > 8 ? 8.35 : std::max(duration + 0.35, 3.4);
    EXPECT_EQ(figure.responseExpiresAt, clock.now().addMSecs(qint64(std::llround(hold * 1000))));
    EXPECT_EQ(sink.messages, QStringList{"dance_on_request_played"});
}

TEST(DanceResponseHold, CoversTheOneShotPartWithinItsBounds)
{
    struct Row
    {
        const char* name;
        std::optional<double> duration;
        bool loops;
        bool overlays;
        std::optional<double> hold;
    };
    const Row rows[] = {{"long one-shot dance is capped", 10, false, false, 8.35},
                        {"long part under a looping base", 10, true, false, 8.2},
                        {"short dance holds at least 3.4 s", 2, false, false, 3.4},
                        {"five-second dance", 5, false, false, 5.35},
                        {"looping moment with a 4 s overlay", 4, true, true, 4.2},
                        {"exactly eight seconds is not capped", 8, false, false, 8.35},
                        {"looping overlays only", std::nullopt, true, true, 2.4},
                        {"nothing one-shot, no overlays", std::nullopt, true, false, std::nullopt}};
    for (const Row& row : rows) {
        const auto hold = CompanionDanceOnRequest::responseHoldSeconds(row.duration, row.loops, row.overlays);
        ASSERT_EQ(hold.has_value(), row.hold.has_value()) << row.name;
        if (hold) {
            EXPECT_NEAR(*hold, *row.hold, 1e-9) << row.name;
        }
    }
}

TEST_F(DanceOnRequest, ABusyFigureDoesNotDance)
{
    struct Busy
    {
        const char* name;
        std::function<void(FakeDesktopFigure&, CompanionSceneModel&, const QDateTime&)> make;
    };
    const std::vector<Busy> rows{
        {"in the notch",
         [](auto&, auto& s, const auto&) {
             s.updateState(
                 [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
         }},
        {"offstage", [](auto& f, auto&, const auto&) { f.onstage = false; }},
        {"browser suppresses", [](auto& f, auto&, const auto&) { f.browserAllows = false; }},
        {"dragged", [](auto& f, auto&, const auto&) { f.dragging = true; }},
        {"turning", [](auto& f, auto&, const auto&) { f.turning = true; }},
        {"on a motion segment", [](auto& f, auto&, const auto&) { f.motionSegment = true; }},
        {"a response still runs",
         [](auto& f, auto&, const auto& now) { f.responseExpiresAt = now.addSecs(1); }}};
    for (const auto& row : rows) {
        FakeDesktopFigure fresh;
        figure = fresh;
        scene.updateState(
            [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
        row.make(figure, scene, clock.now());
        applied.clear();
        dance.performDanceOnRequest();
        EXPECT_TRUE(applied.empty()) << row.name;
        EXPECT_EQ(figure.presenceMessage, std::nullopt) << row.name;
    }
    EXPECT_TRUE(sink.messages.isEmpty());
}

TEST_F(DanceOnRequest, WithoutASignatureDanceTheMusicMomentDancesAndItsOverlaysSetTheHold)
{
    scene.setSelectedPack(manifestPack(QStringLiteral("plain"), {{"personality",
                                                                  {{"tone", "calm"},
                                                                   {"greetings", Json::array()},
                                                                   {"jokes", Json::array()},
                                                                   {"signatureDanceAnimation", "   "}}}}));
    dance.performDanceOnRequest();
    EXPECT_TRUE(applied.empty()) << "no dance and no music moment";
    EXPECT_TRUE(sink.messages.isEmpty());

    const QDateTime earlier = clock.now().addSecs(-5);
    figure.responseExpiresAt = earlier;
    moments.music = CompanionAnimationPlayback{QStringLiteral("pebble_idle_A"), true, {}, {}, "groovy"};
    dance.performDanceOnRequest();
    EXPECT_EQ(trackClip(applied.back(), 0), "pebble_idle_A");
    EXPECT_EQ(figure.responseExpiresAt, earlier) << "a looping moment without overlays keeps the old expiry";

    moments.music->overlayTracks = {
        NativeSpineTrackPlayback{1, QStringLiteral("pebble_1_body_sway_loop"), true, 1.0f, {}}};
    dance.performDanceOnRequest();
    EXPECT_EQ(figure.responseExpiresAt, clock.now().addMSecs(2400));
    EXPECT_EQ(sink.messages.size(), 2);
}

class DesktopActivityQueries : public CompanionAnimationPartsTest
{
protected:
    void SetUp() override { loadWithScene(pebblePack()); }
};

TEST_F(DesktopActivityQueries, ASettledSitIsHeldAfterAStagedLineAndNamedInThePrompt)
{
    playback.setCompanionPlayback(
        QStringLiteral("pebble_sitting_A_phase1"), false, {},
        {NativeSpineQueuedAnimation{QStringLiteral("pebble_sitting_A_phase2_loop"), true, 0}});
    EXPECT_EQ(activities.currentDesktopSettledSitLoopAnimationName(), "pebble_sitting_A_phase2_loop");
    EXPECT_EQ(activities.currentDesktopSitStandUpAnimationName(), "pebble_sitting_A_phase3");
    EXPECT_EQ(activities.companionCurrentActivityPromptLine(),
              QStringLiteral(
                  "What you are visibly doing on the desktop right now: Pebble is sitting down, relaxing. "
                  "If the user asks what you are doing, answer from this \u2014 never invent a different "
                  "activity."));
    figure.perchPlatformID = QStringLiteral("window-7");
    EXPECT_EQ(activities.currentDesktopSitStandUpAnimationName(), std::nullopt);

    applied.clear();
    activities.settleDesktopPoseAfterStagedLine();
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(trackClip(applied.back(), 0), "pebble_sitting_A_phase2_loop");
    EXPECT_EQ(scene.state().lastEmote, "rest");
}

TEST_F(DesktopActivityQueries, AStandingFigureIsRestoredUnlessPerchedOrInTheNotch)
{
    playback.setCompanionPlayback(QStringLiteral("pebble_idle_A"), true);
    activities.settleDesktopPoseAfterStagedLine();
    EXPECT_EQ(figure.idleRestores, (std::vector<std::pair<bool, bool>>{{false, false}}));
    figure.perchPlatformID = QStringLiteral("window-7");
    activities.settleDesktopPoseAfterStagedLine();
    figure.perchPlatformID.reset();
    scene.updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    activities.settleDesktopPoseAfterStagedLine();
    EXPECT_EQ(figure.idleRestores.size(), 1u);
    EXPECT_EQ(activities.companionCurrentActivityPromptLine(), std::nullopt);
}

} // namespace
} // namespace plumora::testing
