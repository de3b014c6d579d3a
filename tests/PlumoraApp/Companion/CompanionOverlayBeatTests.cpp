#include "CompanionAnimationPartsFixture.h"
#include "TestSupport/QtPrinters.h"

namespace plumora::testing {
namespace {

using State = CompanionConversationState;
using Role = CompanionAnimationSemanticRole;

class MixedOverlayBeats : public CompanionAnimationPartsTest
{
protected:
    void SetUp() override
    {
        loadWithScene(pebblePack());
        playback.setCompanionPlayback(QStringLiteral("pebble_idle_A"), true);
        applied.clear();
    }

    // Runs the idle beat in its own task, as the autonomy's idle routine does.
    TaskHandle startIdleBeat(std::optional<bool>& result)
    {
        return startTask(
            clock, nullptr, QStringLiteral("idle-beat"), [&](TaskContext context) -> QCoro::Task<> {
                const CompanionAnimationSemanticRoleGroups groups{{Role::idle}};
                const QString emote = QStringLiteral("idle");
                result = co_await mixedBeats.performDesktopMixedOverlayBeatIfEligible(context, groups, emote);
            });
    }
};

TEST_F(MixedOverlayBeats, HalfTheTimeNothingStartsAndNothingIsTouched)
{
    random.queue({0.5});
    std::optional<bool> result;
    startIdleBeat(result);
    EXPECT_EQ(result, false);
    EXPECT_EQ(figure.sequenceID, 7u);
    EXPECT_TRUE(applied.empty());
}

TEST_F(MixedOverlayBeats, WithoutTheFigureNothingStartsAndNoChanceIsDrawn)
{
    figureJoined.reset();
    random.queue({0.1});
    std::optional<bool> result;
    startIdleBeat(result);
    EXPECT_EQ(result, false);
    EXPECT_EQ(random.pending(), 1u) << "a draw was spent on a beat that cannot run";
    EXPECT_TRUE(applied.empty());
}

TEST_F(MixedOverlayBeats, ABeatHoldsItsBaseLayersChangingClipsAndEndsInAnIdleRestore)
{
    random.queue({0.1});
    std::optional<bool> result;
    startIdleBeat(result);
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(figure.sequenceID, 8u) << "the beat takes a new motion sequence";
    EXPECT_EQ(figure.positionHolds, 1);
    EXPECT_EQ(figure.cursorAttentionClears, 1);
    EXPECT_EQ(scene.state().lastEmote, "idle");

    advanceSeconds(40);
    EXPECT_EQ(result, true);
    EXPECT_EQ(figure.idleRestores, (std::vector<std::pair<bool, bool>>{{true, false}}));
    // Every pose keeps the set's base and its held body and arms; track 3 never blinks and the
    // single-blink track 4 never shows twice in a row.
    const QString base = *trackClip(applied.front(), 0);
    std::optional<QString> previousBlink;
    for (std::size_t index = 1; index < applied.size(); ++index) {
        const auto& pose = applied[index];
        EXPECT_EQ(trackClip(pose, 0), base);
        EXPECT_TRUE(trackClip(pose, 1));
        EXPECT_TRUE(trackClip(pose, 2));
        EXPECT_NE(trackClip(pose, 3), "pebble_3_blink");
        const auto blink = trackClip(pose, 4);
        if (blink) {
            EXPECT_FALSE(previousBlink) << "step " << index;
        }
        previousBlink = blink;
    }
    EXPECT_GE(applied.size(), 5u);
}

TEST_F(MixedOverlayBeats, ANewMotionStopsTheBeatAtItsNextStepWithoutTheIdleRestore)
{
    random.queue({0.1});
    std::optional<bool> result;
    startIdleBeat(result);
    advanceSeconds(1);
    figure.beginMotionSequence();
    const auto poses = applied.size();
    advanceSeconds(5);
    EXPECT_EQ(result, true);
    EXPECT_EQ(applied.size(), poses);
    EXPECT_TRUE(figure.idleRestores.empty());
}

TEST_F(MixedOverlayBeats, ASeatedHoldWithoutASeatedSetReappliesTheLoopOnlyWhenTheBaseDiffers)
{
    std::optional<QString> loop = QStringLiteral("pebble_sitting_A_phase2_loop");
    bool done = false;
    startTask(clock, nullptr, QStringLiteral("sit"), [&](TaskContext context) -> QCoro::Task<> {
        const QString emote = QStringLiteral("rest");
        co_await mixedBeats.performSeatedHold(context, figure.sequenceID, loop, emote, 60);
        done = true;
    });
    // The pack has no seated overlay set; the loop is applied once, then pauses of 14 to 26 s.
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_EQ(trackClip(applied.back(), 0), "pebble_sitting_A_phase2_loop");
    advanceSeconds(59);
    EXPECT_FALSE(done);
    EXPECT_EQ(applied.size(), 1u);
    advanceSeconds(1);
    EXPECT_TRUE(done);
}

class ConversationBeats : public CompanionAnimationPartsTest
{
protected:
    void SetUp() override
    {
        loadWithScene(pebblePack());
        playback.setCompanionPlayback(QStringLiteral("pebble_idle_A"), true);
        applied.clear();
    }
};

TEST_F(ConversationBeats, AStartedBeatLaysItsLayersOverTheStatesBaseAndKeepsComposing)
{
    ASSERT_TRUE(conversation.startConversationOverlayBeat(State::listening, std::nullopt));
    EXPECT_EQ(conversation.conversationBeatState(), State::listening);
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(currentClip(0), "pebble_listening_A_loop");
    EXPECT_EQ(currentClip(1), "pebble_1_body_looking_user_loop");
    EXPECT_EQ(scene.state().lastEmote, "listen");
    EXPECT_TRUE(conversation.desktopConversationEngaged());
    const auto first = applied.size();
    advanceSeconds(10);
    EXPECT_GT(applied.size(), first) << "blinks and gestures re-compose the layers";
    for (const auto& pose : applied)
        EXPECT_EQ(trackClip(pose, 0), "pebble_listening_A_loop");
}

TEST_F(ConversationBeats, StoppingByStateOnlyStopsThatStateAndRecordsTheEndOfListening)
{
    ASSERT_TRUE(conversation.startConversationOverlayBeat(State::listening, std::nullopt));
    conversation.stopConversationOverlayBeat(State::thinking);
    EXPECT_EQ(conversation.conversationBeatState(), State::listening);
    const int silentEnds = speech.silentSpeechEnds;
    conversation.stopConversationOverlayBeat();
    EXPECT_EQ(conversation.conversationBeatState(), std::nullopt);
    EXPECT_EQ(conversation.activeSpeechBasePlayback(), std::nullopt);
    const auto poses = applied.size();
    advanceSeconds(5);
    EXPECT_EQ(applied.size(), poses) << "a stopped beat applies nothing more";
    EXPECT_EQ(speech.silentSpeechEnds, silentEnds + 1);
}

TEST_F(ConversationBeats, ThinkingSoonAfterListeningOpensWithTheAcknowledgementNod)
{
    ASSERT_TRUE(conversation.startConversationOverlayBeat(State::listening, std::nullopt));
    conversation.stopConversationOverlayBeat();
    advanceSeconds(7.9);
    ASSERT_TRUE(conversation.startConversationOverlayBeat(State::thinking, std::nullopt));
    EXPECT_EQ(conversation.conversationBeatContext()->lastSpecial, "pebble_3_nod_yes");
    conversation.stopConversationOverlayBeat();

    ASSERT_TRUE(conversation.startConversationOverlayBeat(State::listening, std::nullopt));
    conversation.stopConversationOverlayBeat();
    advanceSeconds(8);
    ASSERT_TRUE(conversation.startConversationOverlayBeat(State::thinking, std::nullopt));
    EXPECT_NE(conversation.conversationBeatContext()->lastSpecial, "pebble_3_nod_yes");
}

// The pose of a reply that keeps the user waiting.
TEST_F(ConversationBeats, TheDeferredThinkingPoseIsTheThinkingBeatWhereThePackHasOne)
{
    conversation.playDeferredThinkingAnimation();
    EXPECT_EQ(conversation.conversationBeatState(), State::thinking);
    EXPECT_EQ(scene.state().lastEmote, "think");
}

TEST_F(ConversationBeats, TheDeferredThinkingPoseLeavesAFigureAGagHoldsAsItIs)
{
    conversation.setConversationBaseExternallyOwned(true);
    conversation.playDeferredThinkingAnimation();
    EXPECT_EQ(conversation.conversationBeatState(), std::nullopt);
    EXPECT_TRUE(applied.empty());
}

TEST_F(ConversationBeats, WithoutAThinkingTableTheDeferredThinkingPoseIsTheThinkingClipOnce)
{
    // A selected pack without conversation tables over the loaded scene, whose thinking clip plays.
    scene.setSelectedPack(playbackPack());
    applied.clear();
    conversation.playDeferredThinkingAnimation();
    EXPECT_EQ(conversation.conversationBeatState(), std::nullopt);
    ASSERT_EQ(applied.size(), 1u);
    const NativeSpineTrackPlayback base = applied.front().normalized().tracks.front();
    EXPECT_EQ(base.animationName, "pebble_thinking_A_loop");
    EXPECT_FALSE(base.loops) << "the clip plays once";
}

TEST_F(ConversationBeats, StoppingTheThinkingBeatLeavesAnotherStatesBeatRunning)
{
    ASSERT_TRUE(conversation.startConversationOverlayBeat(State::listening, std::nullopt));
    conversation.stopThinkingConversationBeat();
    EXPECT_EQ(conversation.conversationBeatState(), State::listening);
    ASSERT_TRUE(conversation.startConversationOverlayBeat(State::thinking, std::nullopt));
    conversation.stopThinkingConversationBeat();
    EXPECT_EQ(conversation.conversationBeatState(), std::nullopt);
}

TEST_F(ConversationBeats, APackWithoutConversationOverlaysLeavesARunningBeatAlone)
{
    ASSERT_TRUE(conversation.startConversationOverlayBeat(State::listening, std::nullopt));
    scene.setSelectedPack(manifestPack(QStringLiteral("bare")));
    EXPECT_FALSE(conversation.startConversationOverlayBeat(State::thinking, std::nullopt));
    EXPECT_EQ(conversation.conversationBeatState(), State::listening);
}

TEST_F(ConversationBeats, InTheAirTheLiveBaseStaysWithoutGestures)
{
    figure.airborne = true;
    ASSERT_TRUE(conversation.startConversationOverlayBeat(State::listening, std::nullopt));
    EXPECT_EQ(conversation.conversationBaseMode(), ConversationBaseMode::live);
    EXPECT_EQ(currentClip(0), "pebble_idle_A");
    EXPECT_EQ(conversation.conversationBeatContext()->lastAppliedOverlayBase, std::nullopt);
    // Back on the ground the next tick sees a base change and lays the overlay base again.
    figure.airborne = false;
    advanceSeconds(0.4);
    EXPECT_EQ(currentClip(0), "pebble_listening_A_loop");
}

TEST_F(ConversationBeats, TheMouthOfRunningSpeechIsLaidOverTheComposite)
{
    speech.mouth = QStringLiteral("pebble_mouth_aa");
    ASSERT_TRUE(conversation.startConversationOverlayBeat(State::talkingNeutral, std::nullopt));
    EXPECT_EQ(currentClip(6), "pebble_mouth_aa");
    EXPECT_EQ(scene.state().lastEmote, "speak");
}

TEST_F(ConversationBeats, AWalkingFigureNeverHoldsItsHandToItsChinOrGestures)
{
    const std::vector<CompanionWeightedAnimationManifest> pool{{QStringLiteral("x_hand_on_chin"), 1},
                                                               {QStringLiteral("x_Hand_Gesture_loop"), 1},
                                                               {QStringLiteral("x_nod"), 1}};
    figure.walking = true;
    const auto walking = conversation.conversationSeatFilteredPool(pool, QStringLiteral("hand"));
    ASSERT_EQ(walking.size(), 1u);
    EXPECT_EQ(walking.front().animation, "x_nod");
    figure.walking = false;
    EXPECT_EQ(conversation.conversationSeatFilteredPool(pool, QStringLiteral("hand")).size(), 3u);
}

TEST_F(ConversationBeats, ASilentBeatTalksForTheEstimatedTimeThenRestoresTheIdlePose)
{
    // 20 words and about 100 characters: 20 / 2.45 + 0.45 s.
    const QString reply = QStringLiteral(
        "one two three four five six seven eight nine ten one two three four five six seven eight "
        "nine tenth");
    speech.hasMouths = true;
    ASSERT_TRUE(conversation.startSilentDesktopConversationTalkingBeat(reply, State::talkingNeutral, false));
    EXPECT_EQ(figure.idleRestores.size(), 1u) << "a standing figure is put in an idle pose first";
    EXPECT_EQ(figure.sequenceID, 8u);
    ASSERT_EQ(speech.lipSyncs.size(), 1u);
    EXPECT_EQ(speech.lipSyncs.front().first, reply);
    EXPECT_EQ(conversation.conversationBeatState(), State::talkingNeutral);

    advanceSeconds(20 / 2.45 + 0.45 - 0.05);
    EXPECT_EQ(conversation.conversationBeatState(), State::talkingNeutral);
    advanceSeconds(0.1);
    EXPECT_EQ(conversation.conversationBeatState(), std::nullopt);
    EXPECT_GE(speech.silentSpeechEnds, 1);
    EXPECT_EQ(figure.idleRestores.size(), 2u);
}

TEST_F(ConversationBeats, WithoutTheFigureASilentBeatNeitherStartsNorSpeaks)
{
    figureJoined.reset();
    speech.hasMouths = true;
    EXPECT_FALSE(conversation.startSilentDesktopConversationTalkingBeat(QStringLiteral("Hi."),
                                                                        State::talkingHappy, false));
    EXPECT_TRUE(speech.lipSyncs.empty());
    EXPECT_EQ(conversation.conversationBeatState(), std::nullopt);
    EXPECT_TRUE(applied.empty());
}

TEST_F(ConversationBeats, ADragDuringASilentBeatLeavesTheBeatAndPoseToTheDrag)
{
    speech.hasMouths = true;
    ASSERT_TRUE(conversation.startSilentDesktopConversationTalkingBeat(QStringLiteral("Hi."),
                                                                       State::talkingHappy, false));
    const int silentEnds = speech.silentSpeechEnds;
    figure.dragging = true;
    advanceSeconds(1.5);
    EXPECT_EQ(speech.silentSpeechEnds, silentEnds + 1) << "the teardown still ends the silent speech";
    EXPECT_EQ(conversation.conversationBeatState(), State::talkingHappy);
    EXPECT_EQ(figure.idleRestores.size(), 1u);
}

TEST_F(ConversationBeats, ASeatedFigureKeepsItsSequenceAndSettlesIntoTheSitAfterwards)
{
    playback.setCompanionPlayback(QStringLiteral("pebble_sitting_A_phase2_loop"), true);
    speech.hasMouths = true;
    ASSERT_TRUE(conversation.startSilentDesktopConversationTalkingBeat(QStringLiteral("Sure."),
                                                                       State::talkingNeutral, false));
    EXPECT_EQ(figure.sequenceID, 7u);
    EXPECT_TRUE(figure.idleRestores.empty());
    advanceSeconds(2);
    EXPECT_EQ(currentClip(0), "pebble_sitting_A_phase2_loop");
    EXPECT_EQ(scene.state().lastEmote, "rest");
    EXPECT_TRUE(figure.idleRestores.empty());
}

TEST_F(ConversationBeats, APreviewThatCannotStartEndsAtOnce)
{
    scene.setSelectedPack(manifestPack(QStringLiteral("bare")));
    conversation.startConversationBeatPreview(State::thinking);
    EXPECT_FALSE(chat.desktopConversationPending());
    EXPECT_EQ(figure.idleRestores, (std::vector<std::pair<bool, bool>>{{true, false}}));
}

TEST_F(ConversationBeats, APreviewEndsByItselfAfterThirtySeconds)
{
    conversation.startConversationBeatPreview(State::thinking);
    EXPECT_TRUE(chat.desktopConversationPending());
    EXPECT_EQ(figure.heldUntil, clock.now().addSecs(30));
    advanceSeconds(29.9);
    EXPECT_EQ(conversation.conversationBeatState(), State::thinking);
    advanceSeconds(0.1);
    EXPECT_EQ(conversation.conversationBeatState(), std::nullopt);
    EXPECT_FALSE(chat.desktopConversationPending());
}

} // namespace
} // namespace plumora::testing

namespace plumora::testing {
namespace {

struct SeatedFilterRow
{
    const char* name;
    const char* packID;
    bool sparseSeatedBase;
    const char* keepToken;
    std::vector<QString> kept;
};

class SeatedGestureFilter : public CompanionAnimationPartsTest,
                            public ::testing::WithParamInterface<SeatedFilterRow>
{
};

TEST_P(SeatedGestureFilter, KeepsOnlyWhatASeatedFigureMayPlay)
{
    const auto& row = GetParam();
    const Json emptyTrack = {{"normal", Json::array()},
                             {"happy", Json::array()},
                             {"sad", Json::array()},
                             {"angry", Json::array()}};
    const Json overlays =
        Json::array({{{"baseAnimationName", row.sparseSeatedBase ? "fig_0_sitting_base" : "fig_base"},
                      {"track1Body", emptyTrack},
                      {"track2Arms", emptyTrack},
                      {"track3SpecialEvent", emptyTrack},
                      {"track4BodySpin", {{"animations", Json::array()}}},
                      {"track5Feet", {{"animations", Json::array()}}}}});
    scene.setSelectedPack(manifestPack(
        QString::fromLatin1(row.packID),
        {{"animations",
          {{"idle", Json::array()},
           {"movement", {{"walk", Json::array()}, {"trot", Json::array()}, {"run", Json::array()}}},
           {"turn", Json::array()},
           {"sit", Json::array()},
           {"jump", Json::array()},
           {"pickup", Json::array()},
           {"overlays", overlays}}}}));
    playback.setCompanionPlayback(QStringLiteral("fig_sitting_loop"), true);
    ASSERT_TRUE(conversation.conversationLiveBaseIsSeated());
    const std::vector<CompanionWeightedAnimationManifest> pool{{QStringLiteral("fig_hand_wave"), 1},
                                                               {QStringLiteral("fig_thinking_hand"), 1},
                                                               {QStringLiteral("fig_reaction_hand"), 1},
                                                               {QStringLiteral("fig_nod_yes"), 1},
                                                               {QStringLiteral("fig_looking_user_loop"), 1}};
    std::vector<QString> kept;
    for (const auto& entry :
         conversation.conversationSeatFilteredPool(pool, QString::fromLatin1(row.keepToken)))
        kept.push_back(entry.animation);
    EXPECT_EQ(kept, row.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SeatedGestureFilter,
    ::testing::Values(
        SeatedFilterRow{"OtherFamiliesOnlyLoseThinking",
                        "pebble",
                        false,
                        "hand",
                        {"fig_hand_wave", "fig_reaction_hand", "fig_nod_yes", "fig_looking_user_loop"}},
        SeatedFilterRow{
            "PebblePalsArmsKeepHands", "fennick", false, "hand", {"fig_hand_wave", "fig_reaction_hand"}},
        SeatedFilterRow{"PebblePalsBodyKeepsLookingAtTheUser",
                        "fennick",
                        false,
                        "looking_user",
                        {"fig_looking_user_loop"}},
        SeatedFilterRow{"PebblePalsOverASparseSeatKeepAllButReactions",
                        "fennick",
                        true,
                        "hand",
                        {"fig_hand_wave", "fig_nod_yes", "fig_looking_user_loop"}},
        SeatedFilterRow{"TheSparseSeatDoesNotWidenTheBodyPool",
                        "fennick",
                        true,
                        "looking_user",
                        {"fig_looking_user_loop"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing

namespace plumora::testing {
namespace {

class ConversationStateTables : public CompanionAnimationPartsTest
{
protected:
    void SetUp() override
    {
        const Json none = Json::array();
        const auto table = [&](const char* body) {
            return Json{{"track0Base", none},
                        {"track1Body", body ? Json::array({{{"animation", body}, {"weight", 1.0}}}) : none},
                        {"track2Arms", none},
                        {"track3SpecialEvent", none}};
        };
        scene.setSelectedPack(manifestPack(QStringLiteral("tables"),
                                           {{"animations",
                                             {{"idle", none},
                                              {"movement", {{"walk", none}, {"trot", none}, {"run", none}}},
                                              {"turn", none},
                                              {"sit", none},
                                              {"jump", none},
                                              {"pickup", none},
                                              {"overlays", none},
                                              {"conversationOverlays",
                                               {{"listening", table("listen_body")},
                                                {"thinking", table(nullptr)},
                                                {"talkingHappy", table("happy_body")},
                                                {"talkingNeutral", table("neutral_body")},
                                                {"talkingSad", table(nullptr)},
                                                {"talkingAngry", table(nullptr)}}}}}}));
    }
};

TEST_F(ConversationStateTables, OnlyAnEmptyAngryTableBorrowsTheNeutralOne)
{
    ASSERT_TRUE(conversation.startConversationOverlayBeat(State::talkingAngry, std::nullopt));
    EXPECT_EQ(conversation.conversationBeatState(), State::talkingAngry);
    EXPECT_EQ(conversation.conversationBeatContext()->heldBody, "neutral_body");

    EXPECT_FALSE(conversation.startConversationOverlayBeat(State::talkingSad, std::nullopt));
    EXPECT_FALSE(conversation.startConversationOverlayBeat(State::thinking, std::nullopt));
    EXPECT_EQ(conversation.conversationBeatState(), State::talkingAngry)
        << "a failed start leaves the beat running";
}

} // namespace
} // namespace plumora::testing
