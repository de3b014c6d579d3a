#include "PlumoraApp/Desktop/Selector/CompanionSelectorIslandSurface.h"

#include "PlumoraApp/Desktop/Selector/CompanionSelectorLook.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace plumora {

CompanionSelectorIslandSurface::CompanionSelectorIslandSurface(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CompanionSelectorIslandSurface::paint(QPainter* painter)
{
    const QRectF rect(0, 0, width(), height());
    const QPainterPath outline = CompanionSelectorLook::islandPath(rect);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(outline, QColor::fromRgbF(0, 0, 0, 0.965f));

    QLinearGradient sheen(rect.topLeft(), rect.bottomLeft());
    sheen.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.05f));
    sheen.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0.015f));
    sheen.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.06f));
    painter->fillPath(outline, sheen);

    QPen rim(QColor::fromRgbF(1, 1, 1, 0.05f), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter->strokePath(outline, rim);

    const double glowRadius = 0.42 * rect.width();
    if (glowRadius > 6) {
        QRadialGradient glow(rect.center(), glowRadius);
        glow.setColorAt(6 / glowRadius, QColor::fromRgbF(1, 1, 1, 0.05f));
        glow.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.05f));
        glow.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
        painter->fillPath(outline, glow);
    }
}

} // namespace plumora
