#include "PlumoraApp/Desktop/Stage/BubbleTextLayoutMeasurer.h"

#include "PlumoraApp/DesignSystem/PlumoraTypography.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace plumora {

BubbleTextLayoutMeasurer::BubbleTextLayoutMeasurer(QFont font, double letterSpacing, double lineSpacing)
    : m_font(std::move(font)), m_lineSpacing(lineSpacing)
{
    m_font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
}

BubbleTextMeasure BubbleTextLayoutMeasurer::measure(const QString& text, double contentWidth) const
{
    const QPair<QString, double> key(text, contentWidth);
    if (const auto found = m_memo.constFind(key); found != m_memo.constEnd())
        return *found;

    // The typeface is registered at the first text laid out, not when the measurer is made.
    PlumoraTypography::ensureRegistered();
    QTextLayout layout(text, m_font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double width = std::max(1.0, contentWidth);
    double usedWidth = 0;
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        usedWidth = std::max(usedWidth, line.naturalTextWidth());
        ++lines;
    }
    layout.endLayout();

    const QFontMetricsF metrics(m_font);
    const BubbleTextMeasure result{std::ceil(usedWidth), std::max(lines, 1),
                                   metrics.ascent() + metrics.descent() + metrics.leading() + m_lineSpacing};
    // Texts come and go; a bounded memo keeps the ones of the current bubbles.
    if (m_memo.size() >= memoLimit)
        m_memo.clear();
    m_memo.insert(key, result);
    return result;
}

BubbleTextMeasurer BubbleTextLayoutMeasurer::shared(std::shared_ptr<const BubbleTextLayoutMeasurer> measurer)
{
    return [measurer = std::move(measurer)](const QString& text, double contentWidth) {
        return measurer->measure(text, contentWidth);
    };
}

std::shared_ptr<const BubbleTextLayoutMeasurer> BubbleTextLayoutMeasurer::desktopBubble()
{
    return std::make_shared<const BubbleTextLayoutMeasurer>(
        PlumoraTypography::unregisteredFont(PlumoraTypography::Style::bubble), 0, 0.5);
}

std::shared_ptr<const BubbleTextLayoutMeasurer> BubbleTextLayoutMeasurer::notchCaption()
{
    return std::make_shared<const BubbleTextLayoutMeasurer>(
        PlumoraTypography::unregisteredFont(PlumoraTypography::Style::bubble), -0.16, 0.7);
}

} // namespace plumora
