#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/Desktop/Stage/ActivationBannerLook.h"
#include "PlumoraApp/Desktop/Stage/CompanionFigureLook.h"
#include "PlumoraApp/Desktop/Stage/NotchLook.h"
#include "PlumoraApp/Desktop/Stage/PresenceBubbleLook.h"
#include "PlumoraApp/Desktop/Stage/StageFloatLooks.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

// Every character is 6 points wide; lines hold whole words of the content width.
BubbleTextMeasure scriptedCaptionMeasure(const QString& text, double contentWidth)
{
    const int perLine = std::max(1, int(contentWidth / 6));
    const int lines = int((text.size() + perLine - 1) / perLine);
    return {std::min(double(text.size()), double(perLine)) * 6, std::max(lines, 1), 16};
}

TEST(PresenceBubbleTint, NoMoodAndNeutralTakeTheAccentAndTwinMoodsShareATint)
{
    const PresenceBubbleLook look;
    EXPECT_EQ(look.tint(QString()), PlumoraChrome::accentA());
    EXPECT_EQ(look.tint(QStringLiteral("neutral")), PlumoraChrome::accentA());
    EXPECT_EQ(look.tint(QStringLiteral("bogus")), PlumoraChrome::accentA());
    EXPECT_EQ(look.tint(QStringLiteral("playful")), look.tint(QStringLiteral("happy")));
    EXPECT_EQ(look.tint(QStringLiteral("affectionate")), look.tint(QStringLiteral("empathetic")));
    EXPECT_EQ(look.tint(QStringLiteral("angry")), QColor::fromRgbF(0.90f, 0.35f, 0.35f));
}

TEST(PresenceBubbleEntrance, GrowsFromTheCornerNearestTheCompanionUnlessTold)
{
    const PresenceBubbleLook look;
    EXPECT_EQ(look.scaleOrigin(QStringLiteral("leading"), false, {}), QPointF(1, 1));
    EXPECT_EQ(look.scaleOrigin(QStringLiteral("center"), false, {}), QPointF(0.5, 1));
    EXPECT_EQ(look.scaleOrigin(QStringLiteral("trailing"), false, {}), QPointF(0, 1));
    EXPECT_EQ(look.scaleOrigin(QStringLiteral("leading"), true, QPointF(0.2, 0.3)), QPointF(0.2, 0.3));
    // Reduced motion alone does not stop the pop; the caller must allow the fade.
    EXPECT_FALSE(look.reducedEntrance(false, true));
    EXPECT_FALSE(look.reducedEntrance(true, false));
    EXPECT_TRUE(look.reducedEntrance(true, true));
}

TEST(ActivationBannerGlyphs, EmojiAndCombiningMarksStayOneGlyph)
{
    const ActivationBannerLook look;
    const QString message = QStringLiteral("Ze\u0301 \U0001F43E\U0001F44B\U0001F3FD");
    EXPECT_EQ(look.glyphs(message),
              (QStringList{"Z", QStringLiteral("e\u0301"), " ", QStringLiteral("\U0001F43E"),
                           QStringLiteral("\U0001F44B\U0001F3FD")}));
    EXPECT_TRUE(look.isWhitespace(QStringLiteral(" ")));
    EXPECT_FALSE(look.isWhitespace(QStringLiteral("e\u0301")));
    EXPECT_TRUE(look.glyphs(QString()).isEmpty());
}

TEST(ActivationBannerLook, SizesTheLineByTheMeasurerAndPicksTheAccentByPlacement)
{
    const ActivationBannerLook look(
        [](const QString& message, double size) { return message.size() * size * 0.5; });
    const QVariantMap wide = look.metrics(QStringLiteral("Hi"), 1440);
    EXPECT_EQ(wide.value("bannerWidth").toDouble(), 1428);
    EXPECT_EQ(wide.value("fontSize").toDouble(), 220);
    // A line too wide for the banner shrinks, but never below 56 points.
    const QVariantMap squeezed = look.metrics(QString(200, 'x'), 300);
    EXPECT_EQ(squeezed.value("fontSize").toDouble(), 56);
    EXPECT_EQ(look.accent(QStringLiteral("notch")), PlumoraChrome::accentB());
    EXPECT_EQ(look.accent(QStringLiteral("desktop")), PlumoraChrome::accentC());
}

TEST(NotchCaptionLook, StackedLinesLeanToTheirShoulderAndTheEarlierOneIsDimmer)
{
    const NotchLook look;
    const QVariantMap single = look.captionEntryLook(false, QStringLiteral("right"), 1);
    EXPECT_EQ(single.value("xOffset").toDouble(), 0);
    EXPECT_EQ(single.value("emphasis").toDouble(), 0.54);
    const QVariantMap archived = look.captionEntryLook(true, QStringLiteral("left"), 2);
    EXPECT_EQ(archived.value("xOffset").toDouble(), -9);
    EXPECT_EQ(archived.value("opacity").toDouble(), 0.9);
    EXPECT_EQ(archived.value("scale").toDouble(), 0.97);
    EXPECT_EQ(archived.value("emphasis").toDouble(), 0.42);
    EXPECT_EQ(look.captionEntryLook(false, QStringLiteral("right"), 2).value("xOffset").toDouble(), 9);
}

TEST(NotchCaptionLook, CaptionWidthsKeepTheirLimits)
{
    const NotchLook look(BubbleSizingPolicy(BubbleSizingConstants::notch(), scriptedCaptionMeasure));
    EXPECT_EQ(look.captionWidth(QString(), 300), 156);
    EXPECT_EQ(look.captionWidth(QStringLiteral("anything at all"), 100), 100);
    EXPECT_EQ(look.captionWidth(QStringLiteral("anything at all"), -20), 0);
    // A short line takes its own width plus the padding, not the maximum.
    EXPECT_EQ(look.captionWidth(QStringLiteral("hi there"), 300), 112);
}

TEST(NotchPeekLook, AsleepWinsOverSpeakingAndTheLeftShoulderMirrors)
{
    const NotchLook look;
    const QVariantMap asleep =
        look.peek(QStringLiteral("speaking"), true, {}, 74, 32, QStringLiteral("left"), 1, QString(), 0, 0);
    EXPECT_EQ(asleep.value("featherHeight").toDouble(), 7);
    EXPECT_EQ(asleep.value("mirrorX").toDouble(), -1);
    const QVariantMap peek =
        look.peek(QStringLiteral("peek"), false, {}, 74, 32, QStringLiteral("right"), 1, QString(), 0, 0);
    EXPECT_EQ(peek.value("visibleHeight").toDouble(), 64);
    EXPECT_EQ(peek.value("mirrorX").toDouble(), 1);
}

TEST(NotchFramingMap, CarriesAFramingThereAndBack)
{
    NotchCompanionFraming framing = NotchCompanionFramingPolicy::framing(std::optional<QString>("bunny"));
    EXPECT_EQ(notchFramingFromMap(notchFramingMap(framing)), framing);
    // An empty map is the default framing.
    EXPECT_EQ(notchFramingFromMap({}), NotchCompanionFraming::defaultFraming());
}

TEST(StageFloatTriggers, OnlyAChangeToANonZeroCountStartsAnEffect)
{
    const StageFloatLooks looks;
    EXPECT_TRUE(looks.triggerStartsEffect(3, 4));
    EXPECT_FALSE(looks.triggerStartsEffect(4, 4));
    EXPECT_FALSE(looks.triggerStartsEffect(4, 0));
    EXPECT_EQ(looks.xpGainText(5), "+5 XP");
    EXPECT_EQ(looks.levelUpText(4), "Level 4");
}

TEST(StageFloatEvents, OnlyTheActiveCompanionsEventsShowInTheirOrder)
{
    const StageFloatLooks looks;
    const QVariantList events{QVariantMap{{"id", 1}, {"companionID", "zuva"}},
                              QVariantMap{{"id", 2}, {"companionID", "bunny"}},
                              QVariantMap{{"id", 3}, {"companionID", "zuva"}}};
    const QVariantList shown = looks.eventsOf(events, QStringLiteral("zuva"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].toMap().value("id").toInt(), 1);
    EXPECT_EQ(shown[1].toMap().value("id").toInt(), 3);
}

TEST(SleepZBurstSource, DrawsTheBurstFromTheRandomSourceAndTheNotchBurstSinks)
{
    SeededRandomSource random(7);
    const SleepZBurstSource source(random);
    const QVariantList desktop = source.spawn(false);
    ASSERT_GE(desktop.size(), 2);
    ASSERT_LE(desktop.size(), 3);
    EXPECT_EQ(desktop[0].toMap().value("delay").toDouble(), 0); // the first Z shows at once
    EXPECT_LT(desktop[0].toMap().value("rise").toDouble(), 0);
    const QVariantList notch = source.spawn(true);
    EXPECT_GT(notch[0].toMap().value("rise").toDouble(), 0);

    SeededRandomSource sameSeed(7);
    EXPECT_EQ(SleepZBurstSource(sameSeed).spawn(false).size(), desktop.size());
}

TEST(PortalAvatarLook, TheFigureFadesIntoTheNotchOnlyInTheLastPartOfTheMove)
{
    const CompanionFigureLook look;
    const QVariantMap none = look.portalStyle(false, true, 0, 1, 100);
    EXPECT_EQ(none.value("scale").toDouble(), 1);
    EXPECT_EQ(none.value("opacity").toDouble(), 1);
    // Half way toward the notch it is untouched; at the end it has all but vanished.
    EXPECT_EQ(look.portalStyle(true, true, 100, 2, 101).value("opacity").toDouble(), 1);
    const QVariantMap arrived = look.portalStyle(true, true, 100, 2, 102);
    EXPECT_NEAR(arrived.value("scale").toDouble(), 0.92, 1e-9);
    EXPECT_NEAR(arrived.value("opacity").toDouble(), 0.02, 1e-9);
    EXPECT_NEAR(arrived.value("shadowOpacity").toDouble(), 0.06, 1e-9);
    // Out of the notch it starts slightly enlarged and blurred.
    const QVariantMap leaving = look.portalStyle(true, false, 100, 2, 100);
    EXPECT_NEAR(leaving.value("scale").toDouble(), 1.035, 1e-9);
    EXPECT_NEAR(leaving.value("blur").toDouble(), 1.2, 1e-9);
}

} // namespace
} // namespace plumora
