#include "PlumoraApp/Browser/BrowserWindowFrame.h"

#include <QStringList>

namespace plumora::BrowserWindowFrame {

QString encode(const QRect& frame)
{
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

std::optional<QRect> decode(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

QRect placement(const std::optional<QRect>& stored, QSize size, QSize minimum, const QRect& primary,
                const QList<QRect>& screens)
{
    if (stored) {
        const QRect frame(stored->topLeft(), stored->size().expandedTo(minimum));
        // A frame left on a screen that is gone would open the window where nobody sees it.
        for (const QRect& screen : screens)
            if (screen.intersects(frame))
                return frame;
    }
    // A screen smaller than the window's size gets a window that fits it, but never one below
    // the minimum.
    QRect centred(QPoint(0, 0),
                  primary.isEmpty() ? size : size.boundedTo(primary.size()).expandedTo(minimum));
    centred.moveCenter(primary.center());
    return centred;
}

} // namespace plumora::BrowserWindowFrame
