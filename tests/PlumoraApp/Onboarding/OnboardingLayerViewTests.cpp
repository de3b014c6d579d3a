// The onboarding's sky, falling leaf and coachmark card on the overlay root's stage, offscreen
// over the production composition: the sky and the leaf draw in their layers at their depths over
// the stage and take no click; the card's sheen follows the view clock and the desktop's reduce
// motion.

#include "PlumoraApp/DesignSystem/PlumoraAccessibility.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/Shell/OverlayRootOnTheModel.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"
#include "TestSupport/QmlViewHelper.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class OnboardingLayerView : public CompanionSpeechOnTheModel
{
protected:
    // The views go before the model whose parts they show.
    void SetUp() override
    {
        CompanionSpeechOnTheModel::SetUp();
        PlumoraAccessibility::follow(&accessibility);
    }
    void TearDown() override
    {
        viewHolder.reset();
        PlumoraAccessibility::follow(nullptr);
        CompanionSpeechOnTheModel::TearDown();
    }

    [[nodiscard]] ::testing::AssertionResult loadStage()
    {
        return testing::loadOverlayRootOnTheModel(view, *model, {900, 600});
    }
    OnboardingSession& session() { return *model->onboardingParts().session; }
    bool shows(const char* name) const
    {
        const QQuickItem* item = view.findItem(QString::fromLatin1(name));
        return item && item->isVisible();
    }

    SimAccessibilitySettings accessibility;
    std::unique_ptr<QmlViewHelper> viewHolder = std::make_unique<QmlViewHelper>();
    QmlViewHelper& view = *viewHolder;
};

TEST_F(OnboardingLayerView, TheSkyAndTheLeafDrawAtTheirDepthsAndTakeNoClicks)
{
    ASSERT_TRUE(loadStage());
    EXPECT_FALSE(shows("onboardingCloudCast"));
    const QImage before = view.grab();

    session().setCloudOpacity(1);
    session().setCloudsVisible(true);
    ASSERT_TRUE(view.waitFor([&] { return shows("onboardingCloudCast"); }));
    QQuickItem* skyLayer = view.findItem(QStringLiteral("stageLayer_onboardingCloudCast"));
    ASSERT_NE(skyLayer, nullptr);
    EXPECT_EQ(skyLayer->z(), 7);
    EXPECT_FALSE(skyLayer->isEnabled()) << "clicks pass through the sky";
    EXPECT_EQ(view.findItems(QStringLiteral("onboardingSky_cloud")).size(), 10);
    EXPECT_EQ(view.findItems(QStringLiteral("onboardingSky_streak")).size(), 6);
    // The wash tints the whole stage, even where no cloud is.
    ASSERT_TRUE(view.waitFor([&] { return view.grab() != before; }));
    const QColor corner = view.pixel({890, 10});
    EXPECT_NE(corner, QmlViewHelper::pixelAt(before, {890, 10}));
    EXPECT_GT(corner.red(), corner.blue()) << "a warm wash";

    session().setAutumnLeafFallAt(clock.now());
    ASSERT_TRUE(view.waitFor([&] { return shows("onboardingLeaf"); }));
    QQuickItem* leafLayer = view.findItem(QStringLiteral("stageLayer_onboardingAutumnLeaf"));
    ASSERT_NE(leafLayer, nullptr);
    EXPECT_EQ(leafLayer->z(), 8);
    EXPECT_GT(leafLayer->z(), skyLayer->z());
    EXPECT_FALSE(leafLayer->isEnabled());
    EXPECT_TRUE(shows("onboardingLeafSymbol")) << "the default pack has no leaf of its own";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();

    session().setCloudsVisible(false);
    session().setAutumnLeafFallAt(std::nullopt);
    EXPECT_TRUE(view.waitFor([&] { return !shows("onboardingCloudCast") && !shows("onboardingLeaf"); }));
}

// The hint the onboarding parks on: the card's sheen sweeps with the model's clock, and with the
// desktop's reduce motion the sheen goes and the keycaps stand at rest.
TEST_F(OnboardingLayerView, TheCoachmarksSheenMovesWithTheClockAndStopsWithReducedMotion)
{
    ASSERT_TRUE(loadStage());
    session().setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff,
                               .instruction = QStringLiteral("Press Ctrl + Alt once so Mochi can hear you")});
    session().setHighlightTarget(PlumoraOnboardingHighlightTarget::desktopCompanion);
    ASSERT_TRUE(view.waitFor([&] { return shows("coachmarkSheen") && shows("coachmarkKeycaps"); }));
    const double before = view.property("coachmarkSheen", "x").toDouble();
    clock.advance(seconds(0.4));
    EXPECT_TRUE(view.waitFor([&] { return view.property("coachmarkSheen", "x").toDouble() != before; }))
        << "the sheen sweeps";

    accessibility.setReduceMotion(true);
    EXPECT_TRUE(view.waitFor([&] { return !shows("coachmarkSheen"); }));
    EXPECT_DOUBLE_EQ(view.property("controlOptionKeycaps", "pressed").toDouble(), 0);
    QThread::msleep(300);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(view.property("controlOptionKeycaps", "pressed").toDouble(), 0) << "no press loop";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

} // namespace
} // namespace plumora::testing
