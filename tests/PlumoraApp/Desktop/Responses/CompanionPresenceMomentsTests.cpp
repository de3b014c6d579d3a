#include "PlumoraApp/Desktop/Responses/DesktopMotionRestHarness.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

namespace Ambient = PlumoraAmbientCommentaryLibrary;

class FakeContextMemory final : public DesktopContextMemory
{
public:
    std::optional<ContextReferencePoint> lastContextReferencePoint() const override { return point; }
    std::optional<ContextShift> latestContextShift() const override { return shift; }
    std::optional<QString> contextCue(const ContextSnapshot&) const override { return cue; }
    CompanionContextCategory contextCategory(const ContextSnapshot&) const override { return category; }

    std::optional<ContextReferencePoint> point;
    std::optional<ContextShift> shift;
    std::optional<QString> cue;
    CompanionContextCategory category = CompanionContextCategory::unknown;
};

class FakeRestInterruption final : public CompanionRestInterruption
{
public:
    bool interruptReminderSleepIfNeeded(bool wakeIfReady) override
    {
        asked.push_back(wakeIfReady);
        return resting;
    }
    bool resting = false;
    std::vector<bool> asked;
};

ContextSnapshot snapshotOf(const QString& applicationName)
{
    ContextSnapshot snapshot;
    snapshot.frontmostApplicationName = applicationName;
    return snapshot;
}

class PresenceMoments : public MotionRestTest
{
protected:
    void selectGreetings(const std::vector<QString>& greetings)
    {
        Json list = Json::array();
        for (const QString& greeting : greetings)
            list.push_back(greeting.toStdString());
        selectPack(desktopTestPack(
            "mossy", "Mossy",
            {{"personality", {{"tone", "calm"}, {"greetings", list}, {"jokes", Json::array()}}}}));
    }

    CompanionAnimationParts animation{{.scene = scene,
                                       .playback = playback,
                                       .resolution = resolution,
                                       .chat = chat,
                                       .clock = clock,
                                       .random = random,
                                       .diagnostics = nullptr},
                                      nullptr};
    FakeRestInterruption interruption;
    CompanionPresenceMoments moments{{stage, scene, chat, resolution, animation, responses, random,
                                      fakes.registrationGate, fakes.autonomy, fakes.contextMemory,
                                      interruption}};
    FakeContextMemory memory;
    DesktopContextMemoryRelay::Joined memoryJoined{fakes.contextMemory, memory};
};

TEST_F(PresenceMoments, PresenceLinesKeepGreetingsUpToEightyEightCharacters)
{
    const QString fits(88, QLatin1Char('a'));
    const QString tooLong(89, QLatin1Char('b'));
    selectGreetings({QStringLiteral("  Hello you.  "), fits, tooLong, QString()});
    const QStringList lines = moments.desktopPresenceLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Hello you.")));
    EXPECT_TRUE(lines.contains(fits));
    EXPECT_FALSE(lines.contains(tooLong));
    // The greetings come first, then the 36 generic lines.
    EXPECT_EQ(lines.size(), 2 + Ambient::genericDesktopPresenceCandidates().size());
}

TEST_F(PresenceMoments, TheLastContextAddsItsCategoryLinesWithItsDwell)
{
    memory.category = CompanionContextCategory::coding;
    memory.cue = QStringLiteral("parser.cpp");
    memory.point = ContextReferencePoint{QStringLiteral("sig"), snapshotOf(QStringLiteral("Editor")),
                                         clock.now().addSecs(-481), clock.now()};
    const QStringList expected = Ambient::desktopPresenceCandidates(CompanionContextCategory::coding,
                                                                    QStringLiteral("parser.cpp"), 481);
    const QStringList lines = moments.desktopPresenceLines();
    for (const QString& line : expected)
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("You've been here a while. Water first?")));
}

TEST_F(PresenceMoments, AContextShiftAddsTheSwitchLinesForEightyNineSecondsNotNinety)
{
    const QString switchLine = QStringLiteral("I noticed the switch to Notes.");
    const auto shiftSecondsAgo = [this](int seconds) {
        const ContextReferencePoint to{QStringLiteral("sig"), snapshotOf(QStringLiteral(" Notes ")),
                                       clock.now(), clock.now()};
        memory.shift = ContextShift{std::nullopt, to, clock.now().addSecs(-seconds)};
    };
    shiftSecondsAgo(89);
    EXPECT_TRUE(moments.desktopPresenceLines().contains(switchLine));
    shiftSecondsAgo(90);
    EXPECT_FALSE(moments.desktopPresenceLines().contains(switchLine));
}

TEST_F(PresenceMoments, AnUnknownContextHasNoMoment)
{
    loadPackWithScene(scene, zuvaPack());
    EXPECT_FALSE(moments.contextualDesktopMoment(CompanionContextCategory::unknown));
    EXPECT_FALSE(moments.contextualDesktopMomentPlayback(CompanionContextCategory::unknown));
}

TEST_F(PresenceMoments, TheMusicMomentPlaysTheSignatureDance)
{
    loadPackWithScene(scene, zuvaPack());
    const auto moment = moments.contextualDesktopMoment(CompanionContextCategory::music);
    ASSERT_TRUE(moment);
    EXPECT_EQ(moment->playback.animationName, QStringLiteral("zuva_dancing_A_loop"));
    EXPECT_FALSE(moment->playback.loops);
    EXPECT_TRUE(moment->playback.overlayTracks.empty());
    EXPECT_EQ(moment->playback.emote, QStringLiteral("music"));
    EXPECT_EQ(moment->status, QStringLiteral("Zuva caught the music"));
    EXPECT_EQ(moment->holdSeconds, 3.4);
    ASSERT_TRUE(moment->message);
    EXPECT_TRUE(Ambient::contextualMomentCandidates(CompanionContextCategory::music, std::nullopt)
                    .contains(*moment->message));
}

struct MomentCase
{
    const char* name;
    CompanionContextCategory category;
    const char* statusEnding;
    double holdSeconds;
};

class ContextualMoments : public PresenceMoments, public ::testing::WithParamInterface<MomentCase>
{
};

TEST_P(ContextualMoments, CarryTheirEmoteStatusLineAndHold)
{
    const auto& row = GetParam();
    loadPackWithScene(scene, zuvaPack());
    memory.cue = QStringLiteral("a cue longer than twenty-eight characters");
    scene.updateState(
        [](CompanionRuntimeState& state) { state.lastContext = snapshotOf(QStringLiteral("App")); });
    const auto moment = moments.contextualDesktopMoment(row.category);
    ASSERT_TRUE(moment);
    EXPECT_EQ(moment->playback.emote, rawValue(row.category));
    EXPECT_EQ(moment->status, QStringLiteral("Zuva") + QString::fromLatin1(row.statusEnding));
    EXPECT_EQ(moment->holdSeconds, row.holdSeconds);
    ASSERT_TRUE(moment->message);
    EXPECT_TRUE(Ambient::contextualMomentCandidates(row.category, memory.cue).contains(*moment->message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContextualMoments,
    ::testing::Values(
        MomentCase{"video", CompanionContextCategory::video, " settled in to watch with you", 3.4},
        MomentCase{"coding", CompanionContextCategory::coding, " noticed the coding session", 3.4},
        MomentCase{"messaging", CompanionContextCategory::messaging, " noticed the conversation switch", 3.0},
        MomentCase{"meeting", CompanionContextCategory::meeting, " shifted into polite quiet company", 3.2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresenceMoments, AProactiveMomentAsksAGuestToCreateAnAccount)
{
    fakes.access.unlocked = false;
    moments.triggerProactiveMoment();
    ASSERT_EQ(fakes.registrationGate.presented.size(), 1u);
    EXPECT_EQ(fakes.registrationGate.presented[0],
              QStringLiteral("Create an account to unlock companion actions."));
    EXPECT_TRUE(interruption.asked.empty());
}

TEST_F(PresenceMoments, AProactiveMomentLeavesARestingCompanionAsleep)
{
    loadPackWithScene(scene, zuvaPack());
    interruption.resting = true;
    status.setStatusMessage(QStringLiteral("before"));
    moments.triggerProactiveMoment();
    EXPECT_EQ(interruption.asked, std::vector<bool>{false});
    EXPECT_EQ(status.statusMessage(), QStringLiteral("before"));
}

TEST_F(PresenceMoments, AProactiveMomentPlaysAndHoldsTheFigure)
{
    loadPackWithScene(scene, zuvaPack());
    const auto sequence = stage.desktopMotionSequenceID();
    moments.triggerProactiveMoment();
    EXPECT_GT(stage.desktopMotionSequenceID(), sequence);
    EXPECT_FALSE(status.statusMessage().isEmpty());
    ASSERT_TRUE(stage.desktopInteractionHoldUntil());
    EXPECT_GT(*stage.desktopInteractionHoldUntil(), clock.now());
}

} // namespace
} // namespace plumora::testing
