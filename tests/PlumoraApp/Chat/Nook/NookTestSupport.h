#pragma once

#include "PlumoraApp/Chat/DesktopChatBubble.h"
#include "PlumoraCore/Stage/BubbleSizingPolicy.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace plumora::testing {

// Lays text out in 7-point characters, wrapping at spaces greedily (a word longer than the line
// breaks anywhere), so widths and line counts are easy to reason about.
inline BubbleTextMeasure monospacedBubbleMeasure(const QString& text, double contentWidth)
{
    constexpr double glyph = 7;
    const int perLine = std::max(1, static_cast<int>(std::floor(contentWidth / glyph)));
    int lines = 1;
    int used = 0;
    int widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        int length = static_cast<int>(word.size());
        const int needed = used == 0 ? length : used + 1 + length;
        if (needed <= perLine) {
            used = needed;
        } else {
            if (used > 0) {
                ++lines;
                used = 0;
            }
            while (length > perLine) {
                widest = perLine;
                ++lines;
                length -= perLine;
            }
            used = length;
        }
        widest = std::max(widest, used);
    }
    return {widest * glyph, lines, 17.5};
}

inline BubbleTextMeasurer monospacedBubbleMeasurer()
{
    return [](const QString& text, double width) { return monospacedBubbleMeasure(text, width); };
}

inline DesktopChatBubble chatBubble(DesktopChatBubble::Role role, const QString& text,
                                    DesktopChatBubble::Kind kind = DesktopChatBubble::Kind::plain)
{
    return {QUuid::createUuid(), role, text, QDateTime(QDate(2026, 3, 4), QTime(9, 30), Qt::UTC), kind};
}

inline QList<DesktopChatBubble> companionBubbles(int count)
{
    QList<DesktopChatBubble> bubbles;
    for (int i = 0; i < count; ++i)
        bubbles.append(chatBubble(DesktopChatBubble::Role::companion, QStringLiteral("line %1").arg(i)));
    return bubbles;
}

} // namespace plumora::testing
