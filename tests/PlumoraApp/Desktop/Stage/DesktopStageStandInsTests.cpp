#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditionsRelay.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using StageStandIns = DesktopPartsTest;

TEST_F(StageStandIns, BeforeAutonomyJoinsTheAnswersAreThoseOfADesktopWithoutIt)
{
    DesktopAutonomyRelay relay;
    fakes.autonomy.linePool = {QStringLiteral("Whee!")};
    EXPECT_TRUE(relay.landingReactionCandidates(DesktopLandingResponseContext::gentle).isEmpty());
    EXPECT_EQ(relay.resolvedLandingCommentary(QStringLiteral("Whee!")), std::nullopt);
    EXPECT_FALSE(relay.allowsAmbientSpeech(QStringLiteral("Hi")));
    EXPECT_EQ(relay.quietPerchPlayback(), std::nullopt);
    EXPECT_EQ(relay.currentContextCategory(), CompanionContextCategory::unknown);

    {
        const DesktopAutonomyRelay::Joined joined{relay, fakes.autonomy};
        EXPECT_EQ(relay.landingReactionCandidates(DesktopLandingResponseContext::gentle),
                  QStringList{QStringLiteral("Whee!")});
        EXPECT_EQ(relay.resolvedLandingCommentary(QStringLiteral("Whee!")), QStringLiteral("Whee!"));
        EXPECT_TRUE(relay.allowsAmbientSpeech(QStringLiteral("Hi")));
        ASSERT_TRUE(relay.quietPerchPlayback().has_value());
        EXPECT_EQ(relay.quietPerchPlayback()->emote, QStringLiteral("calm"));
        EXPECT_EQ(relay.currentContextCategory(), CompanionContextCategory::coding);
    }
    EXPECT_EQ(relay.joined(), nullptr) << "autonomy that went answers no more";
    EXPECT_EQ(relay.currentContextCategory(), CompanionContextCategory::unknown);
}

TEST_F(StageStandIns, AJoinOverAnotherGivesTheFirstBackWhenItEnds)
{
    DesktopAutonomyRelay relay;
    const DesktopAutonomyRelay::Joined first{relay, fakes.autonomy};
    Journal journal;
    FakeAutonomy other{journal};
    other.contextCategory = CompanionContextCategory::music;
    {
        const DesktopAutonomyRelay::Joined second{relay, other};
        EXPECT_EQ(relay.currentContextCategory(), CompanionContextCategory::music);
    }
    EXPECT_EQ(relay.joined(), &fakes.autonomy);

    DesktopPresentationConditionsRelay conditions{{.scene = scene, .stage = stage}};
    FakeConditions suppressing;
    suppressing.suppressed = true;
    {
        const DesktopPresentationConditionsRelay::Joined monitor{conditions, fakes.conditions};
        const DesktopPresentationConditionsRelay::Joined test{conditions, suppressing};
        EXPECT_TRUE(conditions.browserAwarenessSuppressesOverlay());
    }
    EXPECT_EQ(conditions.joined(), nullptr);
    EXPECT_FALSE(conditions.browserAwarenessSuppressesOverlay());
}

} // namespace
} // namespace plumora::testing
