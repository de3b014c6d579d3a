#include "PlumoraCore/Stage/BubbleSizingPolicy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace plumora {
namespace {

// A fixed-pitch stand-in for the font: every character is 7 points wide, words wrap whole, a
// line is 16 points high. It records the widths it was asked for.
struct FixedPitchMeasurer
{
    static constexpr double pitch = 7;
    std::shared_ptr<std::vector<double>> asked = std::make_shared<std::vector<double>>();

    BubbleTextMeasure operator()(const QString& text, double contentWidth) const
    {
        asked->push_back(contentWidth);
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        int lines = 1;
        double line = 0;
        double widest = 0;
        for (const QString& word : words) {
            const double w = word.size() * pitch;
            const double next = line == 0 ? w : line + pitch + w;
            if (line > 0 && next > contentWidth) {
                ++lines;
                widest = std::max(widest, line);
                line = w;
            } else {
                line = next;
            }
        }
        widest = std::max(widest, line);
        return {widest, lines, 16};
    }
};

TEST(DesktopBubbleSizing, SmallMaximumsAndBlankTextsAreNotMeasured)
{
    const FixedPitchMeasurer measurer;
    const BubbleSizingPolicy sizing(BubbleSizingConstants::desktop(), measurer);
    EXPECT_EQ(sizing.idealBubbleWidth(QStringLiteral("hi"), 100), 100);
    EXPECT_EQ(sizing.idealBubbleWidth(std::nullopt, 300), 180);
    EXPECT_EQ(sizing.idealBubbleWidth(QStringLiteral("   \n"), 300), 180);
    EXPECT_EQ(sizing.idealBubbleWidth(std::nullopt, 150), 150);
    EXPECT_EQ(sizing.idealBubbleWidth(QStringLiteral("hi"), -20), 0);
    EXPECT_EQ(sizing.estimatedBubbleHeight(std::nullopt, 200), 42);
    EXPECT_TRUE(measurer.asked->empty());
}

TEST(DesktopBubbleSizing, AShortLineShrinksToTheSmallestWidth)
{
    const BubbleSizingPolicy sizing(BubbleSizingConstants::desktop(), FixedPitchMeasurer{});
    EXPECT_EQ(sizing.idealBubbleWidth(QStringLiteral("hello"), 300), 120);
    EXPECT_EQ(sizing.estimatedBubbleHeight(QStringLiteral("hello"), 120), std::ceil(16.0 + 24));
}

TEST(DesktopBubbleSizing, ShrinksOnlyWhileNoLineIsAdded)
{
    // 30 characters: one line of 210 points at the widest bubble (260 of content).
    const QString text = QStringLiteral("aaaa bbbb cccc dddd eeee fffff");
    const FixedPitchMeasurer measurer;
    const BubbleSizingPolicy sizing(BubbleSizingConstants::desktop(), measurer);
    const double width = sizing.idealBubbleWidth(text, 300);
    EXPECT_EQ(width, 250); // the text's 210 points plus 40 of padding, found before a second line
    EXPECT_EQ(measurer.asked->front(), 260);
    EXPECT_EQ(sizing.estimatedBubbleHeight(text, width), 40);
    EXPECT_EQ(sizing.estimatedBubbleHeight(text, 130), std::ceil(16.0 * 3 + 24));
}

TEST(NotchCaptionSizing, UsesTheNotchConstants)
{
    const BubbleSizingPolicy sizing(BubbleSizingConstants::notch(), FixedPitchMeasurer{});
    EXPECT_EQ(sizing.idealBubbleWidth(std::nullopt, 300), 156);
    EXPECT_EQ(sizing.idealBubbleWidth(QStringLiteral("anything"), 100), 100);
    EXPECT_EQ(sizing.idealBubbleWidth(QStringLiteral("anything"), -1), 0);
    EXPECT_EQ(sizing.idealBubbleWidth(QStringLiteral("hello"), 300), 112);
}

TEST(BubbleSizing, ContentWidthNeverFallsBelowItsFloor)
{
    const FixedPitchMeasurer measurer;
    const BubbleSizingPolicy sizing(BubbleSizingConstants::desktop(), measurer);
    sizing.estimatedBubbleHeight(QStringLiteral("x"), 10);
    EXPECT_EQ(measurer.asked->back(), 56);
}

} // namespace
} // namespace plumora
