#include "PlumoraApp/DesignSystem/WordElision.h"

#include <QFontMetricsF>

namespace plumora {

QString elidedAtWord(const QString& text, const QFont& font, qreal width)
{
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    // The longest run of whole words that leaves room for the ellipsis.
    for (qsizetype space = text.lastIndexOf(u' '); space > 0; space = text.lastIndexOf(u' ', space - 1)) {
        const QString kept = QStringView(text).left(space).trimmed().toString();
        if (!kept.isEmpty() && metrics.horizontalAdvance(kept + ellipsis) <= width)
            return kept + ellipsis;
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

} // namespace plumora
