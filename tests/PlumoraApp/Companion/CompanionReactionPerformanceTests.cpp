#include "CompanionAnimationPartsFixture.h"

#include "PlumoraApp/Companion/CompanionReactionPerformance.h"

#include <cmath>

namespace plumora::testing {
namespace {

TEST(ReactionPerformanceHold, CoversTheClipWithinItsBounds)
{
    struct Row
    {
        const char* name;
        std::optional<double> duration;
        bool loops;
        bool overlays;
        std::optional<double> hold;
    };
    const Row rows[] = {{"a one-second clip holds the floor", 1, false, false, 2.2},
                        {"five seconds", 5, false, false, 5.35},
                        {"twelve seconds is capped", 12, false, false, 8.35},
                        {"a long part under a looping base", 12, true, false, 8.2},
                        {"a short looping part", 1, true, false, 2.2},
                        {"eight seconds exactly is not capped", 8, false, false, 8.35},
                        {"overlays of unknown length", std::nullopt, true, true, 2.2},
                        {"nothing of known length", std::nullopt, true, false, std::nullopt}};
    for (const Row& row : rows) {
        const auto hold = CompanionReactionPerformance::holdSeconds(row.duration, row.loops, row.overlays);
        ASSERT_EQ(hold.has_value(), row.hold.has_value()) << row.name;
        if (hold) {
            EXPECT_NEAR(*hold, *row.hold, 1e-9) << row.name;
        }
    }
}

class ReactionPerformance : public CompanionAnimationPartsTest
{
protected:
    void SetUp() override { loadWithScene(pebblePack()); }

    QDateTime secondsFromNow(double seconds) const
    {
        return clock.now().addMSecs(qint64(std::llround(seconds * 1000)));
    }

    CompanionReactionPerformance performance{{.services = services,
                                              .reactions = reactions,
                                              .activities = activities,
                                              .conversation = conversation}};
};

TEST_F(ReactionPerformance, AFreeFigurePlaysTheReactionAndHoldsItLongEnoughToBeSeen)
{
    const CompanionAnimationPlayback chosen = performance.playback(CompanionReactionIntent::playful);
    ASSERT_TRUE(chosen.animationName) << "the test pack shows no playful reaction";
    // A longer hold someone else set stays.
    figure.heldUntil = clock.now().addSecs(30);

    performance.perform(CompanionReactionIntent::playful);

    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(trackClip(applied.back(), 0), chosen.animationName);
    EXPECT_EQ(scene.state().lastEmote, chosen.emote);
    const auto hold = CompanionReactionPerformance::holdSeconds(playback.oneShotPlaybackDuration(chosen),
                                                                chosen.loops, !chosen.overlayTracks.empty());
    if (hold) {
        EXPECT_EQ(figure.responseExpiresAt, secondsFromNow(*hold));
        EXPECT_EQ(figure.heldUntil, clock.now().addSecs(30));
    }
}

TEST_F(ReactionPerformance, WithoutTheFigureAReactionOnlyTakesTheEmote)
{
    figureJoined.reset();
    performance.perform(CompanionReactionIntent::playful);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(scene.state().lastEmote, performance.playback(CompanionReactionIntent::playful).emote);
    EXPECT_EQ(figure.responseExpiresAt, std::nullopt);
}

TEST_F(ReactionPerformance, ABusyFigureOnlyTakesTheEmote)
{
    struct Busy
    {
        const char* name;
        std::function<void(FakeDesktopFigure&, CompanionConversationBeats&)> make;
    };
    const std::vector<Busy> rows{
        {"perched on a window", [](auto& f, auto&) { f.perchPlatformID = QStringLiteral("window:42"); }},
        {"its base lent to a gag", [](auto&, auto& c) { c.setConversationBaseExternallyOwned(true); }}};
    for (const Busy& row : rows) {
        SCOPED_TRACE(row.name);
        FakeDesktopFigure fresh;
        figure = fresh;
        conversation.setConversationBaseExternallyOwned(false);
        scene.updateState([](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("idle"); });
        row.make(figure, conversation);
        const std::size_t before = applied.size();

        performance.perform(CompanionReactionIntent::affection);

        EXPECT_EQ(applied.size(), before) << "the busy figure animated";
        EXPECT_EQ(scene.state().lastEmote, performance.playback(CompanionReactionIntent::affection).emote);
        EXPECT_EQ(figure.responseExpiresAt, std::nullopt);
        EXPECT_EQ(figure.heldUntil, std::nullopt);
    }
    conversation.setConversationBaseExternallyOwned(false);
}

} // namespace
} // namespace plumora::testing
