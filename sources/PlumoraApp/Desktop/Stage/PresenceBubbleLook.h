#pragma once

#include "PlumoraCore/Stage/BubbleSizingPolicy.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The presence bubble's decisions for its view: the mood's tint, the height a tappable bubble
// claims, where it grows from and whether its entry is only a fade.
class PresenceBubbleLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PresenceBubbleLook(QObject* parent = nullptr);
    // Measures with `sizing` instead of the bubble's own text layout.
    PresenceBubbleLook(BubbleSizingPolicy sizing, QObject* parent = nullptr);

    // The tint for a mood's raw value ("happy"); no mood, neutral or an unknown name take the
    // brand accent.
    Q_INVOKABLE QColor tint(const QString& mood) const;
    // The line's font, as the bubble's widths are measured with it.
    Q_INVOKABLE QFont textFont() const;
    // The bubble's height at its width, as the sizing policy estimates it.
    Q_INVOKABLE double estimatedHeight(const QString& text, double bubbleWidth) const;
    // The unit point the bubble scales from: the override when given, else the bottom corner
    // nearest the companion ("leading" grows from the bottom-trailing corner).
    Q_INVOKABLE QPointF scaleOrigin(const QString& attachmentSide, bool hasOverride,
                                    const QPointF& override) const;
    // The entry only fades when the caller asks for it and the desktop reduces motion.
    Q_INVOKABLE bool reducedEntrance(bool usesReducedMotionEntrance, bool reduceMotion) const;

private:
    BubbleSizingPolicy m_sizing;
};

} // namespace plumora
