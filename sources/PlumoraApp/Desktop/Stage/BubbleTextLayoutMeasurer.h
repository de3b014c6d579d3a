#pragma once

#include "PlumoraCore/Stage/BubbleSizingPolicy.h"

#include <QFont>
#include <QHash>
#include <QString>

#include <memory>

namespace plumora {

// Lays bubble text out with QTextLayout exactly as the view's Text draws it: the same font,
// letter spacing, extra line spacing and wrap width, centred, wrapping at word boundaries (and
// anywhere inside a word longer than the line). Results are kept per (text, width), since the
// width search and every evaluation measure the same texts again.
class BubbleTextLayoutMeasurer
{
public:
    // `letterSpacing` and `lineSpacing` are points, added between letters and between lines.
    BubbleTextLayoutMeasurer(QFont font, double letterSpacing, double lineSpacing);

    BubbleTextMeasure measure(const QString& text, double contentWidth) const;
    // A measurer function sharing this object's memo.
    static BubbleTextMeasurer shared(std::shared_ptr<const BubbleTextLayoutMeasurer> measurer);

    // The presence bubble's text and the notch caption's.
    static std::shared_ptr<const BubbleTextLayoutMeasurer> desktopBubble();
    static std::shared_ptr<const BubbleTextLayoutMeasurer> notchCaption();

    const QFont& font() const { return m_font; }

    static constexpr qsizetype memoLimit = 512;

private:
    QFont m_font;
    double m_lineSpacing;
    mutable QHash<QPair<QString, double>, BubbleTextMeasure> m_memo;
};

} // namespace plumora
