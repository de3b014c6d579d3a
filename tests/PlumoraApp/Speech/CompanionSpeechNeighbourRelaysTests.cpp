#include "PlumoraApp/Speech/CompanionSpeechNeighbourRelays.h"

#include <gtest/gtest.h>

#include <optional>

namespace plumora::testing {
namespace {

class ScriptedPlacement final : public CompanionSpeechPlacement
{
public:
    bool placementTransitionActive() const override { return true; }
    bool shouldRenderActiveNookSurface() const override { return true; }
};

class ScriptedThoughts final : public CompanionThoughtSpeechGeneration
{
public:
    bool desktopThoughtSpeechIsCurrent(std::uint64_t requestGeneration) const override
    {
        return requestGeneration == generation;
    }
    void invalidateDesktopThoughtSpeech() override { ++generation; }
    std::uint64_t generation = 3;
};

class ScriptedAutonomy final : public CompanionSpeechAutonomy
{
public:
    NotchPresenceState notchPresenceState() const override { return NotchPresenceState::speaking; }
    int inPlaceActivityMenuToleranceDepth() const override { return 2; }
    bool ambientDesktopThoughtSpeechAllowedForCurrentPlayback() const override { return false; }
    std::optional<std::uint64_t> creatorActivitySequenceID() const override { return 9; }
    void setLastAmbientSpeechAt(const QDateTime& at) override { lastAmbientSpeechAt = at; }
    std::optional<QDateTime> lastAmbientSpeechAt;
};

// Unjoined, the speech part gets what it got before its neighbours existed: no move, no room,
// every thought current, the crown, no activity in place or from the creator, every pose allowing
// a thought, and nothing kept of the ambient cooldown.
TEST(CompanionSpeechNeighbourRelays, UnjoinedTheyAnswerAsADesktopWithoutTheirOwners)
{
    CompanionSpeechPlacementRelay placement;
    EXPECT_FALSE(placement.placementTransitionActive());
    EXPECT_FALSE(placement.shouldRenderActiveNookSurface());

    CompanionThoughtSpeechGenerationRelay thoughts;
    thoughts.invalidateDesktopThoughtSpeech();
    for (const std::uint64_t generation : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(77)})
        EXPECT_TRUE(thoughts.desktopThoughtSpeechIsCurrent(generation)) << generation;

    CompanionSpeechAutonomyRelay autonomy;
    autonomy.setLastAmbientSpeechAt(QDateTime::fromSecsSinceEpoch(5));
    EXPECT_EQ(autonomy.notchPresenceState(), NotchPresenceState::crown);
    EXPECT_EQ(autonomy.inPlaceActivityMenuToleranceDepth(), 0);
    EXPECT_TRUE(autonomy.ambientDesktopThoughtSpeechAllowedForCurrentPlayback());
    EXPECT_EQ(autonomy.creatorActivitySequenceID(), std::nullopt);
}

// A joined owner answers and hears every tell while it is joined; once it leaves, the unjoined
// answers come back.
TEST(CompanionSpeechNeighbourRelays, AJoinedOwnerAnswersUntilItLeaves)
{
    CompanionSpeechPlacementRelay placement;
    CompanionThoughtSpeechGenerationRelay thoughts;
    CompanionSpeechAutonomyRelay autonomy;
    ScriptedPlacement placed;
    ScriptedThoughts responses;
    ScriptedAutonomy roaming;
    {
        const CompanionSpeechPlacementRelay::Joined placementJoined{placement, placed};
        const CompanionThoughtSpeechGenerationRelay::Joined thoughtsJoined{thoughts, responses};
        const CompanionSpeechAutonomyRelay::Joined autonomyJoined{autonomy, roaming};

        EXPECT_TRUE(placement.placementTransitionActive());
        EXPECT_TRUE(placement.shouldRenderActiveNookSurface());
        EXPECT_TRUE(thoughts.desktopThoughtSpeechIsCurrent(3));
        thoughts.invalidateDesktopThoughtSpeech();
        EXPECT_EQ(responses.generation, 4u);
        EXPECT_FALSE(thoughts.desktopThoughtSpeechIsCurrent(3));
        EXPECT_EQ(autonomy.notchPresenceState(), NotchPresenceState::speaking);
        EXPECT_EQ(autonomy.inPlaceActivityMenuToleranceDepth(), 2);
        EXPECT_FALSE(autonomy.ambientDesktopThoughtSpeechAllowedForCurrentPlayback());
        EXPECT_EQ(autonomy.creatorActivitySequenceID(), std::optional<std::uint64_t>(9));
        autonomy.setLastAmbientSpeechAt(QDateTime::fromSecsSinceEpoch(5));
        EXPECT_EQ(roaming.lastAmbientSpeechAt, QDateTime::fromSecsSinceEpoch(5));
    }
    EXPECT_FALSE(placement.placementTransitionActive());
    EXPECT_TRUE(thoughts.desktopThoughtSpeechIsCurrent(3));
    EXPECT_EQ(autonomy.notchPresenceState(), NotchPresenceState::crown);
    autonomy.setLastAmbientSpeechAt(QDateTime::fromSecsSinceEpoch(8));
    EXPECT_EQ(roaming.lastAmbientSpeechAt, QDateTime::fromSecsSinceEpoch(5));
}

} // namespace
} // namespace plumora::testing
