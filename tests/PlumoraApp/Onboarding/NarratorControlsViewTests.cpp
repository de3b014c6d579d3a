// The onboarding narrator's subtitle bar and skip button on the overlay root's stage, offscreen
// over the production composition: the session's line mounts both, the bar takes no clicks, a
// double click on Skip sets the session's skip flags once, and a long line is fitted.

#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/ExtendedNarratorSubtitleFit.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/Shell/OverlayRootOnTheModel.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "TestSupport/QmlViewHelper.h"

#include <QQuickWindow>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class NarratorControlsView : public CompanionSpeechOnTheModel
{
protected:
    void TearDown() override
    {
        viewHolder.reset();
        CompanionSpeechOnTheModel::TearDown();
    }

    [[nodiscard]] ::testing::AssertionResult loadStage(QSize size = {1100, 700})
    {
        return testing::loadOverlayRootOnTheModel(view, *model, size);
    }
    OnboardingSession& session() { return *model->onboardingParts().session; }
    bool shows(const char* name) const
    {
        const QQuickItem* item = view.findItem(QString::fromLatin1(name));
        return item && item->isVisible();
    }

    std::unique_ptr<QmlViewHelper> viewHolder = std::make_unique<QmlViewHelper>();
    QmlViewHelper& view = *viewHolder;
};

TEST_F(NarratorControlsView, TheNarratorsLineShowsTheBarAndADoubleClickedSkipSkipsOnce)
{
    ASSERT_TRUE(loadStage());
    EXPECT_FALSE(shows("narratorSubtitleBar"));
    EXPECT_FALSE(shows("narratorSkipButton"));

    session().setNarratorSubtitle(QStringLiteral("Far above the rooftops, a cloud drifts closer."));
    ASSERT_TRUE(view.waitFor([&] { return shows("narratorSubtitleBar") && shows("narratorSkipButton"); }));
    EXPECT_EQ(view.property(QStringLiteral("narratorSubtitleText"), "text").toString(),
              QStringLiteral("Far above the rooftops, a cloud drifts closer."));
    QQuickItem* barLayer = view.findItem(QStringLiteral("stageLayer_narratorSubtitle"));
    QQuickItem* skipLayer = view.findItem(QStringLiteral("stageLayer_narratorSkip"));
    ASSERT_TRUE(barLayer && skipLayer);
    EXPECT_EQ(barLayer->z(), 12);
    EXPECT_EQ(skipLayer->z(), 13);
    EXPECT_FALSE(barLayer->isEnabled()) << "the bar takes no clicks";

    QQuickItem* skip = view.findItem(QStringLiteral("narratorSkipButton"));
    ASSERT_TRUE(
        view.waitFor([&] { return view.findItem(QStringLiteral("narratorSkipSurface"))->opacity() > 0.99; }));
    const QPointF centre = skip->mapToScene(QPointF(skip->width() / 2, skip->height() / 2));
    EXPECT_NEAR(centre.y(), 160 + skip->height() / 2, 1);
    QTest::mouseDClick(view.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QTest::mouseClick(view.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    EXPECT_TRUE(session().narratorSkipRequested);
    EXPECT_TRUE(session().preAuthIntroSkipRequested);
    EXPECT_FALSE(skip->isEnabled());
    EXPECT_DOUBLE_EQ(skip->opacity(), 0.4);

    // A next line replaces the text in place; the end of the narration takes both away.
    session().setNarratorSubtitle(QStringLiteral("Look up!"));
    ASSERT_TRUE(view.waitFor([&] {
        return view.property(QStringLiteral("narratorSubtitleText"), "text").toString() ==
               QStringLiteral("Look up!");
    }));
    session().setNarratorSubtitle(std::nullopt);
    EXPECT_TRUE(view.waitFor([&] { return !shows("narratorSubtitleBar") && !shows("narratorSkipButton"); }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(NarratorControlsView, ALongLineShrinksToEightySixPercentThenIsCutAtTwoLines)
{
    ASSERT_TRUE(loadStage({420, 600}));
    const QString line = QStringLiteral(
        "Once upon a time, high above the busy streets, a small companion slept on a soft cloud and "
        "dreamed of the desk it would one day call home, with a window, a plant and you.");
    session().setNarratorSubtitle(line);
    ASSERT_TRUE(view.waitFor([&] { return shows("narratorSubtitleText"); }));
    QQuickItem* text = view.findItem(QStringLiteral("narratorSubtitleText"));
    const QFont font = text->property("font").value<QFont>();
    const double width = text->width();
    EXPECT_LE(view.findItem(QStringLiteral("narratorSubtitleBar"))->width(), 420 - 32);
    EXPECT_EQ(text->property("lineCount").toInt(), 2);
    EXPECT_TRUE(text->property("truncated").toBool());
    EXPECT_GT(ExtendedNarratorSubtitleFit::lineCount(line, font, width), 2) << "cut at two lines";
    const QFont headline =
        view.findItem(QStringLiteral("narratorSubtitleBar"))->property("lineFont").value<QFont>();
    EXPECT_EQ(font.pixelSize(), int(std::ceil(headline.pixelSize() * 0.86))) << "shrunk to 86 % first";
}

TEST(NarratorSubtitleFit, FullSizeWhenItFitsTheLeastShrinkThatFitsElseEightySixPercent)
{
    QFont font;
    font.setPixelSize(20);
    EXPECT_EQ(ExtendedNarratorSubtitleFit::pixelSize(QStringLiteral("Hello"), font, 400), 20);
    const QString line = QStringLiteral("A line that is long enough to take a few lines at twenty pixels");
    // Whatever width makes it just too long at full size, a smaller size that fits two lines is
    // found, never below 86 %.
    for (double width = 120; width <= 420; width += 20) {
        const double size = ExtendedNarratorSubtitleFit::pixelSize(line, font, width);
        EXPECT_GE(size, 18) << width;
        EXPECT_LE(size, 20) << width;
        QFont sized = font;
        sized.setPixelSize(int(size));
        if (size > 18) {
            EXPECT_LE(ExtendedNarratorSubtitleFit::lineCount(line, sized, width), 2) << width;
        }
    }
    EXPECT_EQ(ExtendedNarratorSubtitleFit::pixelSize(line, font, 30), 18) << "too long even at 86 %";
}

} // namespace
} // namespace plumora::testing
