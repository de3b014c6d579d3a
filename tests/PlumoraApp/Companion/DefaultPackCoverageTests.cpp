// The default pack the application ships has a clip for everything the companion's animation
// parts look up by meaning or by name, so each of them plays in the application rather than
// only in tests. Through the real model, after start-up chose and loaded the pack.

#include "CompanionWiringFixture.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"
#include "TestSupport/QtPrinters.h"

#include <algorithm>

namespace plumora::testing {
namespace {

class DefaultPackCoverage : public CompanionWiring
{
protected:
    void SetUp() override
    {
        CompanionWiring::SetUp();
        bootstrapDefaultCompanion();
    }

    const CompanionPack& pack() const { return *model->companionParts().companionScene->selectedPack(); }
    bool inScene(const std::optional<QString>& clip) const
    {
        return clip && model->companionParts().companionScene->companionScene()->containsAnimation(*clip);
    }
};

TEST_F(DefaultPackCoverage, EveryReactionIntentHasAClip)
{
    for (int raw = 0; raw <= int(CompanionReactionIntent::sated); ++raw) {
        const auto intent = CompanionReactionIntent(raw);
        SCOPED_TRACE(rawValue(intent).toStdString());
        const auto playback =
            model->companionParts().animationParts.get()->reactions()->preferredReactionPlayback(intent);
        ASSERT_TRUE(playback.has_value());
        EXPECT_TRUE(inScene(playback->animationName));
    }
}

TEST_F(DefaultPackCoverage, TheSignatureDanceIsAClipOfTheScene)
{
    EXPECT_TRUE(
        inScene(model->companionParts().animationParts.get()->dance()->signatureDanceAnimationNameIfValid()));
}

// Each conversation state layers clips of the scene, and the listening, thinking and speaking
// poses resolve.
TEST_F(DefaultPackCoverage, EveryConversationStateHasItsLayers)
{
    ASSERT_TRUE(pack().animations()->conversationOverlays.has_value());
    for (const auto& [state, table] : pack().animations()->conversationOverlays->plumoraAuditableStates()) {
        SCOPED_TRACE(state.toStdString());
        EXPECT_FALSE(table.track0Base.empty() && table.track1Body.empty());
        for (const auto& pool :
             {table.track0Base, table.track1Body, table.track2Arms, table.track3SpecialEvent})
            for (const CompanionWeightedAnimationManifest& entry : pool)
                EXPECT_TRUE(inScene(entry.animation)) << entry.animation.toStdString();
    }
    auto* resolution = model->companionParts().animationResolution.get();
    EXPECT_TRUE(inScene(resolution->listeningPlayback().animationName));
    EXPECT_TRUE(inScene(resolution->thinkingPlayback(true).animationName));
    EXPECT_TRUE(inScene(resolution->speakingPlayback().animationName));
}

// The notch shows a clip for every presence, and the couch routine has its jump, its sit and an
// activity of every kind.
TEST_F(DefaultPackCoverage, TheNotchHasEveryPresenceAndTheWholeCouchRoutine)
{
    auto* notch = model->companionParts().animationParts.get()->notch();
    for (const auto state :
         {NotchPresenceState::crown, NotchPresenceState::peek, NotchPresenceState::speaking})
        EXPECT_TRUE(inScene(notch->notchPresencePlayback(state).animationName)) << int(state);
    const NotchActivityPlan plan = notch->currentNotchActivityPlan();
    EXPECT_TRUE(inScene(plan.jumpToCouch));
    EXPECT_TRUE(inScene(plan.sittingLoop));
    EXPECT_FALSE(plan.sittingVariants.empty());
    for (int raw = 0; raw <= int(NotchActivityKind::videogame); ++raw)
        EXPECT_NE(plan.activity(NotchActivityKind(raw)), nullptr)
            << rawValue(NotchActivityKind(raw)).toStdString();
}

// Speech shows a mouth for every viseme; the figure blinks and has the pack's three expressions.
TEST_F(DefaultPackCoverage, MouthsBlinksAndExpressionsAreClipsOfTheScene)
{
    ASSERT_TRUE(pack().manifest().mouth.has_value());
    const auto& mouth = *pack().manifest().mouth;
    EXPECT_FALSE(mouth.shapes.empty());
    for (const CompanionMouthShapeManifest& shape : mouth.shapes)
        EXPECT_TRUE(inScene(shape.animation)) << shape.shape.toStdString();
    for (const CompanionVisemeMappingManifest& viseme : mouth.textVisemeMap)
        EXPECT_TRUE(std::any_of(mouth.shapes.begin(), mouth.shapes.end(), [&](const auto& shape) {
            return CompanionMouthManifest::normalizedName(shape.shape) ==
                   CompanionMouthManifest::normalizedName(viseme.shape);
        })) << viseme.shape.toStdString();

    const auto& catalog = model->companionParts().animationResolution.get()->companionAnimationSemantics();
    ASSERT_TRUE(catalog.has_value());
    EXPECT_TRUE(std::any_of(catalog->entries.begin(), catalog->entries.end(), [](const auto& entry) {
        return std::find(entry.roles.begin(), entry.roles.end(), CompanionAnimationSemanticRole::blink) !=
               entry.roles.end();
    }));
    for (const auto key : {CompanionPackExpressionKey::happy, CompanionPackExpressionKey::sad,
                           CompanionPackExpressionKey::angry})
        EXPECT_TRUE(
            inScene(model->companionParts().animationResolution.get()->packExpressionAnimationName(key)));
}

} // namespace
} // namespace plumora::testing
