// The stretch and water bubbles and the note of the day's card on the overlay root's desktop
// stage, offscreen over the production composition: what they say, the width on a narrow stage,
// the buttons, which one shows when several ask, and the card's click and reduced motion.

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/DesignSystem/PlumoraAccessibility.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/Shell/OverlayRootOnTheModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class ReminderBubblesOnTheStage : public CompanionWiring
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.quests = PlumoraFeatureAvailability::enabled;
        CompanionWiring::SetUp();
        signIn();
        model->stateParts().userState->setStateUserKey(QStringLiteral("ada-user"));
        model->companionParts().companionScene->updateState(
            [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
        model->desktopSubsystemParts().stage->desktopStage->setDesktopCompanionProgress(0.5);
        PlumoraAccessibility::follow(&accessibility);
    }
    void TearDown() override { PlumoraAccessibility::follow(nullptr); }

    [[nodiscard]] ::testing::AssertionResult loadStage(QSize size)
    {
        return testing::loadOverlayRootOnTheModel(view, *model, size);
    }
    StretchReminderSession& session() { return *model->proactivityParts().stretchReminder; }
    WaterReminderSession& water() { return *model->proactivityParts().waterReminder; }
    MotivationalNoteSession& note() { return *model->proactivityParts().motivationalNote; }
    bool shows(const char* name) const
    {
        const QQuickItem* item = view.findItem(QString::fromLatin1(name));
        return item && item->isVisible();
    }

    SimAccessibilitySettings accessibility;
    QmlViewHelper view;
};

TEST_F(ReminderBubblesOnTheStage, ThePresentedBubbleAsksWithItsTextsAndTheStagesWidth)
{
    ASSERT_TRUE(loadStage({290, 600}));
    EXPECT_FALSE(shows("stretchReminderBubble"));
    session().present();
    ASSERT_TRUE(view.waitFor([&] { return shows("stretchReminderBubble"); }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();

    EXPECT_EQ(view.property(QStringLiteral("reminderBubbleMessage"), "text").toString(),
              QStringLiteral("Stretch check! Did you stand up and stretch with me? 🙆"));
    EXPECT_EQ(view.property(QStringLiteral("reminderBubbleSecondary"), "title").toString(),
              QStringLiteral("Not yet"));
    EXPECT_EQ(view.property(QStringLiteral("reminderBubblePrimary"), "title").toString(),
              QStringLiteral("Yes, I stretched 🙆"));
    EXPECT_DOUBLE_EQ(view.property(QStringLiteral("reminderBubbleFrame"), "width").toDouble(), 290 - 28);
}

TEST_F(ReminderBubblesOnTheStage, AWideStageGetsA272PointBubble)
{
    ASSERT_TRUE(loadStage({900, 600}));
    session().present();
    ASSERT_TRUE(view.waitFor([&] { return shows("stretchReminderBubble"); }));
    EXPECT_DOUBLE_EQ(view.property(QStringLiteral("reminderBubbleFrame"), "width").toDouble(), 272);
}

TEST_F(ReminderBubblesOnTheStage, EachButtonClosesTheBubble)
{
    ASSERT_TRUE(loadStage({600, 600}));
    for (const char* button : {"reminderBubbleSecondary", "reminderBubblePrimary"}) {
        session().present();
        ASSERT_TRUE(view.waitFor([&] { return shows("reminderBubbleContent"); })) << button;
        // Past the grow-in, so the click lands on the button where it is drawn.
        ASSERT_TRUE(view.waitFor([&] {
            const QQuickItem* glass = view.findItem(QStringLiteral("reminderBubbleGlass"));
            return glass && glass->opacity() > 0.99;
        }));
        view.window()->grabWindow();
        EXPECT_TRUE(view.click(QString::fromLatin1(button))) << button;
        EXPECT_FALSE(session().confirming()) << button;
        EXPECT_TRUE(view.waitFor([&] { return !shows("stretchReminderBubble"); })) << button;
    }
}

TEST_F(ReminderBubblesOnTheStage, TheWaterBubbleGoesBeforeTheStretchBubbleAndItsTextsAreItsOwn)
{
    ASSERT_TRUE(loadStage({600, 600}));
    session().present();
    water().present(QStringLiteral("d3-water"));
    ASSERT_TRUE(view.waitFor([&] { return shows("waterReminderBubble"); }));
    EXPECT_FALSE(shows("stretchReminderBubble")) << "one card at a time";
    EXPECT_EQ(view.property(QStringLiteral("reminderBubbleMessage"), "text").toString(),
              QStringLiteral("Hydration check! Grab some water with me. 💧"));
    EXPECT_EQ(view.property(QStringLiteral("reminderBubbleSecondary"), "title").toString(),
              QStringLiteral("Not now"));
    EXPECT_EQ(view.property(QStringLiteral("reminderBubblePrimary"), "title").toString(),
              QStringLiteral("I drank 💧"));

    water().reset();
    EXPECT_TRUE(view.waitFor([&] { return shows("stretchReminderBubble"); })) << "the stretch bubble follows";
    EXPECT_FALSE(shows("waterReminderBubble"));
}

TEST_F(ReminderBubblesOnTheStage, TheNoteCardGoesBeforeTheBubblesAndAClickTakesItDown)
{
    ASSERT_TRUE(loadStage({600, 600}));
    water().present(QStringLiteral("d3-water"));
    note().scheduleIdle(45, QStringLiteral("Small steps still move you forward."));
    ASSERT_TRUE(view.waitFor([&] { return shows("motivationalNoteCard"); }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_FALSE(shows("waterReminderBubble")) << "one card at a time";
    EXPECT_EQ(view.property(QStringLiteral("motivationalNoteText"), "text").toString(),
              QStringLiteral("Small steps still move you forward."));
    EXPECT_DOUBLE_EQ(view.property(QStringLiteral("motivationalNoteFrame"), "width").toDouble(), 272);
    ASSERT_TRUE(view.waitFor([&] {
        const QQuickItem* paper = view.findItem(QStringLiteral("motivationalNotePaper"));
        return paper && paper->opacity() > 0.99;
    }));
    // The frame takes the paper's measured height, not the 150 it holds until then.
    const QQuickItem* paper = view.findItem(QStringLiteral("motivationalNotePaper"));
    EXPECT_DOUBLE_EQ(view.property(QStringLiteral("motivationalNoteFrame"), "height").toDouble(),
                     paper->height());

    view.window()->grabWindow();
    EXPECT_TRUE(view.click(QStringLiteral("motivationalNoteButton")));
    EXPECT_FALSE(note().presenting());
    EXPECT_TRUE(view.waitFor([&] { return shows("waterReminderBubble"); })) << "the water bubble follows";
}

TEST_F(ReminderBubblesOnTheStage, UnderReducedMotionTheNoteCardShowsAtFullSizeAtOnce)
{
    accessibility.setReduceMotion(true);
    ASSERT_TRUE(loadStage({600, 600}));
    note().scheduleIdle(45, QStringLiteral("Rest is part of the work."));
    ASSERT_TRUE(view.waitFor([&] { return shows("motivationalNoteCard"); }));
    const QQuickItem* paper = view.findItem(QStringLiteral("motivationalNotePaper"));
    ASSERT_TRUE(paper);
    // No spring runs: the first frame already has the whole card.
    EXPECT_DOUBLE_EQ(paper->opacity(), 1);
    EXPECT_DOUBLE_EQ(view.property(QStringLiteral("motivationalNoteCard"), "targetScale").toDouble(), 1);
}

} // namespace
} // namespace plumora::testing
