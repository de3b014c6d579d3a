#include "PlumoraCore/Stage/BubbleSizingPolicy.h"

#include "PlumoraAppSupport/TextValues.h"

#include <algorithm>
#include <cmath>

namespace plumora {

BubbleSizingPolicy::BubbleSizingPolicy(BubbleSizingConstants constants, BubbleTextMeasurer measurer)
    : m_constants(constants), m_measurer(std::move(measurer))
{
}

BubbleTextMeasure BubbleSizingPolicy::measureAtBubbleWidth(const QString& trimmed, double bubbleWidth) const
{
    const double contentWidth =
        std::max(bubbleWidth - m_constants.horizontalAllowance, m_constants.smallestContentWidth);
    return m_measurer(trimmed, std::max(1.0, contentWidth));
}

double BubbleSizingPolicy::idealBubbleWidth(const std::optional<QString>& text, double maximumWidth) const
{
    const double m = std::max(0.0, maximumWidth);
    if (m <= m_constants.smallestWidth)
        return m;
    const std::optional<QString> trimmed = trimmedText(text);
    if (!trimmed)
        return std::min(m_constants.blankWidth, m);

    const double allowance = m_constants.horizontalAllowance;
    const BubbleTextMeasure widest = measureAtBubbleWidth(*trimmed, m);
    const int baseLines = std::max(widest.lineCount, 1);
    double best = std::min(std::ceil(widest.usedWidth + allowance), m);
    for (double w = m - widthStep; w >= m_constants.smallestWidth; w -= widthStep) {
        const BubbleTextMeasure narrower = measureAtBubbleWidth(*trimmed, w);
        if (narrower.lineCount > baseLines)
            break;
        best = std::min(std::ceil(narrower.usedWidth + allowance), best);
    }
    return std::min(m, std::max(m_constants.smallestWidth, best));
}

double BubbleSizingPolicy::estimatedBubbleHeight(const std::optional<QString>& text, double bubbleWidth) const
{
    const std::optional<QString> trimmed = trimmedText(text);
    if (!trimmed)
        return blankBubbleHeight;
    const BubbleTextMeasure measure = measureAtBubbleWidth(*trimmed, bubbleWidth);
    return std::ceil(measure.lineCount * measure.lineHeight + verticalPadding);
}

} // namespace plumora
