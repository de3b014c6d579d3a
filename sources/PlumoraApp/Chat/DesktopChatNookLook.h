#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// What the chat nook's and the transcript's views draw with: the bubble text's font (the one
// its widths are measured with) and the fades of the nook's background and of the transcript.
class DesktopChatNookLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The chrome's third accent: the user's bubbles, the title chip, the jump button.
    Q_PROPERTY(QColor accentC READ accentC CONSTANT)

public:
    using QObject::QObject;

    static constexpr double bubbleLetterSpacing = -0.08;
    static constexpr double bubbleLineSpacing = 0.5;

    // The body face without letter spacing (the measurer adds it, and registers the typeface at
    // its first text) and with it (what views draw; registered).
    static QFont bubbleBaseFont();
    Q_INVOKABLE QFont bubbleFont() const;
    QColor accentC() const;
    // The fixed line height of bubble text: the font's height and leading plus the line spacing.
    Q_INVOKABLE double bubbleLineHeight() const;

    // The fade of a view of `height`, top to bottom: [{"opacity", "location"}] × 5.
    Q_INVOKABLE QVariantList fadeMaskStops(double fadeDistance, double minimumOpacity, double height) const;
};

} // namespace plumora
