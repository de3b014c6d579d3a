#include "PlumoraApp/Nook/NookPressClassifier.h"

#include <QLineF>

#include <cmath>

namespace plumora::NookPressClassifier {

double verticalTranslation(double pressWindowY, double currentWindowY)
{
    return currentWindowY - pressWindowY;
}

QRectF editZone(QSizeF view)
{
    return {view.width() - 96, 0, 88, view.height()};
}

namespace {
bool zoneContains(const QRectF& zone, QPointF point)
{
    return point.x() >= zone.left() && point.x() < zone.right() && point.y() >= zone.top() &&
           point.y() < zone.bottom();
}
} // namespace

NookRelease classifyRelease(const std::optional<NookPress>& press, double releaseWindowY,
                            QPointF releasePoint, QSizeF view)
{
    if (!press)
        return {NookRelease::Kind::leftClick, 0};
    const double translation = verticalTranslation(press->windowY, releaseWindowY);
    if (std::abs(translation) >= dragThreshold)
        return {NookRelease::Kind::dragEnded, translation};
    const QRectF zone = editZone(view);
    if (zoneContains(zone, press->point) && zoneContains(zone, releasePoint))
        return {NookRelease::Kind::editClick, 0};
    return {NookRelease::Kind::leftClick, 0};
}

bool isTap(const std::optional<QPointF>& press, QPointF release)
{
    return !press || QLineF(*press, release).length() < dragThreshold;
}

} // namespace plumora::NookPressClassifier
