#pragma once

#include "PlumoraCore/Stage/BubbleSizingPolicy.h"
#include "PlumoraCore/Stage/NotchCompanionFraming.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// A framing as the notch views receive it: "figureWidth", "figureHeight", "verticalOffset",
// "peekRevealHeightScale", "speakingRevealHeightScale", "maskWidthScale", "hiddenDropScale".
QVariantMap notchFramingMap(const NotchCompanionFraming& framing);
NotchCompanionFraming notchFramingFromMap(const QVariantMap& map);

// The notch views' decisions: the peeking figure's window, the band's outline, the caption
// widths and the look of each caption in a stack.
class NotchLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit NotchLook(QObject* parent = nullptr);
    // Measures captions with `sizing` instead of their own text layout.
    NotchLook(BubbleSizingPolicy sizing, QObject* parent = nullptr);

    // The figure's window in the band: {"maskWidth", "visibleHeight", "featherHeight",
    // "verticalOffset", "mirrorX"}. `peekState` is "crown", "peek" or "speaking" (asleep wins),
    // `shoulder` "left" or "right".
    Q_INVOKABLE QVariantMap peek(const QString& peekState, bool isSleeping, const QVariantMap& framing,
                                 double laneWidth, double chromeHeight, const QString& shoulder,
                                 double riseProgress, const QString& animationName,
                                 double nappingRevealVisibleHeightFraction,
                                 double nappingRevealMaskWidthFraction) const;
    // The corner radii of the notch outline in a rectangle: {"top", "bottom"}.
    Q_INVOKABLE QVariantMap outlineRadii(double width, double height, double topCornerRadius,
                                         double bottomCornerRadius) const;
    // The narrowest caption that keeps the text's line count, in 4-point steps.
    // The captions' font, letter spacing included: the one the widths are measured with.
    Q_INVOKABLE QFont captionFont() const;
    Q_INVOKABLE double captionWidth(const QString& text, double maximumWidth) const;
    // One bubble of a caption stack of `count` entries: {"xOffset", "opacity", "scale",
    // "emphasis"}; an earlier line is dimmer and smaller, and with two lines each leans to its
    // shoulder.
    Q_INVOKABLE QVariantMap captionEntryLook(bool isArchived, const QString& shoulder, int count) const;

private:
    BubbleSizingPolicy m_sizing;
};

} // namespace plumora
