#include "PlumoraApp/Desktop/Stage/BubbleTextLayoutMeasurer.h"
#include "PlumoraApp/Desktop/Stage/NotchStageFacts.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

ScreenInfo notchFactsScreen(double panelHeight)
{
    ScreenInfo screen;
    screen.name = QStringLiteral("DP-1");
    screen.frame = QRectF(0, 0, 1512, 982);
    screen.visibleFrame = QRectF(0, panelHeight, 1512, 982 - panelHeight);
    screen.reservedEdges.top = panelHeight;
    return screen;
}

TEST(NotchLayoutFromScreen, WithoutAScreenTheBuiltInNotchIsUsed)
{
    const auto m = PlumoraNotchLayout::resolve(300, std::nullopt);
    EXPECT_EQ(m.chromeWidth, 284);
    EXPECT_EQ(m.chromeHeight, 30);
    EXPECT_FALSE(m.hasHardwareNotch);
    EXPECT_EQ(m.trueNotchSize, QSizeF(224, 30));
}

TEST(NotchLayoutFromScreen, TheTopPanelGivesTheBandItsHeight)
{
    const auto m = PlumoraNotchLayout::resolve(1512, notchFactsScreen(32));
    EXPECT_EQ(m.chromeHeight, 32);
    EXPECT_EQ(m.hiddenZoneWidth, 224);
    EXPECT_FALSE(m.hasHardwareNotch);
    EXPECT_EQ(m.trueNotchSize.height(), 32);
}

TEST(NotchLayoutFromScreen, APhysicalNotchReportsItsMeasuredSize)
{
    ScreenInfo screen = notchFactsScreen(38);
    screen.safeAreaTopInset = 38;
    screen.auxiliaryTopLeftArea = QRectF(0, 0, 640, 38);
    screen.auxiliaryTopRightArea = QRectF(872, 0, 640, 38);
    const auto m = PlumoraNotchLayout::resolve(1512, screen);
    EXPECT_TRUE(m.hasHardwareNotch);
    EXPECT_EQ(m.trueNotchSize, QSizeF(232, 38));
    EXPECT_EQ(m.hiddenZoneWidth, 232);
}

TEST(NotchFramingForPack, ManifestFieldsReplaceTheTableOneByOne)
{
    EXPECT_EQ(NotchCompanionFramingPolicy::framing(static_cast<const CompanionPack*>(nullptr)),
              NotchCompanionFraming());
    CompanionPackManifest manifest;
    manifest.id = QStringLiteral("shiba");
    const CompanionPack plain(manifest, CompanionPackSource::bundled, QUrl());
    EXPECT_EQ(NotchCompanionFramingPolicy::framing(&plain),
              NotchCompanionFramingPolicy::framing(std::optional<QString>(QStringLiteral("shiba"))));
    CompanionNotchFramingManifest notch;
    notch.verticalOffset = 4;
    manifest.framing = CompanionFramingManifest{notch, std::nullopt};
    const CompanionPack offsetOnly(manifest, CompanionPackSource::bundled, QUrl());
    const NotchCompanionFraming framed = NotchCompanionFramingPolicy::framing(&offsetOnly);
    EXPECT_EQ(framed.figureSize, QSizeF(170, 190));
    EXPECT_EQ(framed.verticalOffset, 4);
    EXPECT_EQ(framed.peekRevealHeightScale, 1.04);
    EXPECT_EQ(framed.speakingRevealHeightScale, 1.08);
    notch.figureSize = CompanionVector2Manifest{150, 160};
    manifest.framing = CompanionFramingManifest{notch, std::nullopt};
    const CompanionPack sized(manifest, CompanionPackSource::bundled, QUrl());
    EXPECT_EQ(NotchCompanionFramingPolicy::framing(&sized).figureSize, QSizeF(150, 160));
}

TEST(BubbleTextLayoutMeasurer, NarrowerWidthsWrapIntoMoreLinesOfTheSameHeight)
{
    const auto measurer = BubbleTextLayoutMeasurer::desktopBubble();
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog again and again");
    const BubbleTextMeasure wide = measurer->measure(text, 1000);
    const BubbleTextMeasure narrow = measurer->measure(text, 120);
    EXPECT_EQ(wide.lineCount, 1);
    EXPECT_GT(narrow.lineCount, 2);
    EXPECT_LE(narrow.usedWidth, 120);
    EXPECT_GT(wide.usedWidth, 120);
    EXPECT_EQ(wide.lineHeight, narrow.lineHeight);
    EXPECT_EQ(measurer->measure(text, 120).lineCount, narrow.lineCount);
    // A word longer than the line still wraps inside the bubble.
    EXPECT_LE(measurer->measure(QString(60, u'w'), 100).usedWidth, 100);
}

TEST(BubbleTextLayoutMeasurer, DrivesTheSizingPolicyToAWidthThatKeepsTheLineCount)
{
    const BubbleSizingPolicy sizing(
        BubbleSizingConstants::desktop(),
        BubbleTextLayoutMeasurer::shared(BubbleTextLayoutMeasurer::desktopBubble()));
    const QString text = QStringLiteral("I found a cosy spot by the window");
    const double width = sizing.idealBubbleWidth(text, 236);
    EXPECT_GE(width, 120);
    EXPECT_LE(width, 236);
    EXPECT_EQ(sizing.estimatedBubbleHeight(text, width), sizing.estimatedBubbleHeight(text, 236));
}

} // namespace
} // namespace plumora
