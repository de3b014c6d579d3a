#pragma once

#include "PlumoraApp/Desktop/Selector/CompanionSelectorIslandGeometry.h"

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The selector island's looks as its views read them: the card's dimming, halo and accessibility
// texts, the status orb, the close button and the island's outline.
class CompanionSelectorLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Every card's hover halo tint.
    // The island's place and grid box in an overlay of that size (CompanionSelectorIslandGeometry).
    Q_INVOKABLE static plumora::CompanionSelectorIslandGeometry geometry(double width, double height,
                                                                         double topInset, int packCount)
    {
        return CompanionSelectorIslandGeometry::compute(QSizeF(width, height), topInset, packCount);
    }

    Q_INVOKABLE static QColor halo() { return QColor::fromRgbF(0.96f, 0.76f, 0.34f); }

    // Card: an unavailable companion that is not active is dimmed and grey.
    Q_INVOKABLE static double cardOpacity(bool active, bool available);
    Q_INVOKABLE static bool cardGrayscale(bool active, bool available);
    // Only an available companion that is not active glows under the pointer.
    Q_INVOKABLE static bool haloShown(bool hovered, bool active, bool available);
    Q_INVOKABLE static int haloFadeMilliseconds(bool reduceMotion) { return reduceMotion ? 80 : 180; }
    Q_INVOKABLE static QString accessibilityValue(bool active, bool available);
    Q_INVOKABLE static QString accessibilityHint(bool active, bool available);

    // Status orb: green when active, amber when available, faint white otherwise.
    Q_INVOKABLE static QColor orbColor(bool active, bool available);
    Q_INVOKABLE static double orbRingOpacity(bool focused) { return focused ? 0.36 : 0.12; }
    Q_INVOKABLE static double orbRingWidth(bool focused) { return focused ? 1.4 : 1.0; }
    // The mark that says "active" without colour.
    Q_INVOKABLE static bool orbShowsCheckMark(bool active, bool differentiateWithoutColor)
    {
        return active && differentiateWithoutColor;
    }
    Q_INVOKABLE static double orbShadowOpacity(bool active) { return active ? 0.34 : 0.18; }

    // Close button: highlighted while focused or under the pointer.
    Q_INVOKABLE static double closeBorderOpacity(bool highlighted) { return highlighted ? 0.3 : 0.12; }
    Q_INVOKABLE static double closeScale(bool highlighted) { return highlighted ? 1.04 : 1.0; }

    // Island outline: the corner radius follows the height only, up to 140.
    Q_INVOKABLE static double islandCornerRadius(double height);
    // A rounded rectangle whose corners ease into the straight edges (no curvature jump where an
    // arc would meet them).
    static QPainterPath islandPath(const QRectF& rect);
};

} // namespace plumora
