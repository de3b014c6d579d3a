#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace plumora {

// What laying a text out at one width gives: the widest line, the number of lines and the
// height one line takes (with its spacing).
struct BubbleTextMeasure
{
    double usedWidth = 0;
    int lineCount = 1;
    double lineHeight = 0;
};

// Lays a (trimmed, non-blank) text out at a content width. The application measures with the
// font, letter spacing and line spacing of the view that draws the text; tests script it.
using BubbleTextMeasurer = std::function<BubbleTextMeasure(const QString& text, double contentWidth)>;

// The narrowest bubble, in 4-point steps, that wraps a text into no more lines than the widest
// one does. The desktop bubble and the notch caption differ only in these constants.
struct BubbleSizingConstants
{
    // The smallest bubble width, also the lower end of the search.
    double smallestWidth = 0;
    // The width of a bubble without text.
    double blankWidth = 0;
    // Padding between the bubble's width and its text's.
    double horizontalAllowance = 0;
    double smallestContentWidth = 0;

    static BubbleSizingConstants desktop() { return {120, 180, 40, 56}; }
    static BubbleSizingConstants notch() { return {112, 156, 32, 52}; }
};

class BubbleSizingPolicy
{
public:
    BubbleSizingPolicy(BubbleSizingConstants constants, BubbleTextMeasurer measurer);

    // A maximum at or below the smallest width is returned as it is; a blank text gets the
    // blank width (never above the maximum).
    double idealBubbleWidth(const std::optional<QString>& text, double maximumWidth) const;
    // 42 for a blank text; otherwise the text's lines at that bubble width, plus 24 of padding.
    double estimatedBubbleHeight(const std::optional<QString>& text, double bubbleWidth) const;

    static constexpr double blankBubbleHeight = 42;
    static constexpr double verticalPadding = 24;
    static constexpr double widthStep = 4;

private:
    BubbleTextMeasure measureAtBubbleWidth(const QString& trimmed, double bubbleWidth) const;

    BubbleSizingConstants m_constants;
    BubbleTextMeasurer m_measurer;
};

} // namespace plumora
