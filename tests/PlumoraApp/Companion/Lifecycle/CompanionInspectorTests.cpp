#include "LifecycleModelFixture.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionInspector.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraCompanionKit/Semantics/CompanionInspectorAnimationLabelFormatter.h"

namespace plumora::testing {
namespace {

class CompanionInspectorTest : public LifecycleModel
{
protected:
    void SetUp() override { startSignedIn(); }
    CompanionInspector& inspector() const { return *model->companionLifecycleParts().companionInspector; }
    double holdSeconds() const
    {
        const auto& until = stage().desktopInteractionHoldUntil();
        return until ? double(clock.now().msecsTo(*until)) / 1000.0 : 0.0;
    }
};

TEST_F(CompanionInspectorTest, TheAuditPlaysEveryReactionOnceInCatalogOrderThenWraps)
{
    model->menuParts().menu->setReactionAuditMode(true);
    QStringList statuses;
    for (int call = 0; call < 17; ++call) {
        inspector().cycleNextReaction();
        statuses << status();
    }
    EXPECT_EQ(statuses.first(), QStringLiteral("Mochi is heartbroken"));
    EXPECT_EQ(statuses[15], QStringLiteral("Mochi is feeling playful"));
    EXPECT_EQ(statuses[16], statuses.first());
    EXPECT_EQ(QSet<QString>(statuses.begin(), statuses.end()).size(), 16);
    EXPECT_EQ(presence(), QStringLiteral("heartbroken"));

    // Switching the audit off and on starts it over.
    inspector().cycleNextReaction();
    model->menuParts().menu->setReactionAuditMode(false);
    model->menuParts().menu->setReactionAuditMode(true);
    inspector().cycleNextReaction();
    EXPECT_EQ(status(), QStringLiteral("Mochi is heartbroken"));
}

TEST_F(CompanionInspectorTest, TheAuditAsksALockedUserToSignUp)
{
    model->menuParts().menu->setReactionAuditMode(true);
    model->stateParts().access->setUserProfile(PlumoraUserProfile::guest());
    model->stateParts().access->setAppAccessState(PlumoraAppAccessState::guest());
    const int index = model->menuParts().menu->reactionAuditIndex();
    inspector().cycleNextReaction();
    EXPECT_EQ(model->accountParts().account->profileAuth()->statusMessage(),
              QStringLiteral("Create an account to unlock companion actions."));
    EXPECT_EQ(model->menuParts().menu->reactionAuditIndex(), index) << "the audit does not move on";
}

TEST_F(CompanionInspectorTest, AnAnimationHoldsTheFigureEightSecondsOnceAndFiveMinutesLooping)
{
    const QString clip = model->companionParts()
                             .companionPlayback.get()
                             ->randomIdleAnimationName(nullptr, false)
                             .value_or(QString());
    ASSERT_FALSE(clip.isEmpty());
    inspector().inspectorPlayAnimation(clip, false);
    EXPECT_NEAR(holdSeconds(), 8.0, 0.01);
    EXPECT_EQ(status(), QStringLiteral("Inspector: ") +
                            CompanionInspectorAnimationLabelFormatter::displayLabel(
                                clip, model->companionParts().companionScene->selectedPack()->id()))
        << "the status line titles the clip";
    EXPECT_NE(status(), QStringLiteral("Inspector: ") + clip);
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, QStringLiteral("inspector"));

    inspector().inspectorPlayAnimation(clip, true);
    EXPECT_NEAR(holdSeconds(), 300.0, 0.01);

    inspector().inspectorRestoreNormalMode();
    // The inspector's hold ends; a one-shot idle it returns to keeps at most its own short hold.
    EXPECT_LE(holdSeconds(), 8.35);
    EXPECT_FALSE(stage().desktopResponseAnimationExpiresAt().has_value());
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, QStringLiteral("idle"));
}

TEST_F(CompanionInspectorTest, AnEmotionKeepsItsIntensityUnclamped)
{
    inspector().inspectorSetEmotion(QStringLiteral("happy"), 2.5);
    EXPECT_EQ(model->companionParts().companionScene->state().emotion.mood, CompanionEmotionMood::happy);
    EXPECT_EQ(model->companionParts().companionScene->state().emotion.intensity, 2.5);
    EXPECT_EQ(status(), QStringLiteral("Emotion: happy"));
}

TEST_F(CompanionInspectorTest, AReactionChipSaysTheLabelBesideTheFigure)
{
    inspector().inspectorTriggerReaction(QStringLiteral("affection"));
    EXPECT_EQ(status(), QStringLiteral("Mochi is feeling loved"));
    EXPECT_EQ(presence(), QStringLiteral("feeling loved"));
    EXPECT_GE(holdSeconds(), 4.0);
}

} // namespace
} // namespace plumora::testing
