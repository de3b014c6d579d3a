#include "PlumoraApp/Desktop/Selector/CompanionSelectorLook.h"

#include <algorithm>

namespace plumora {

double CompanionSelectorLook::cardOpacity(bool active, bool available)
{
    return active || available ? 1.0 : 0.46;
}

bool CompanionSelectorLook::cardGrayscale(bool active, bool available)
{
    return !(active || available);
}

bool CompanionSelectorLook::haloShown(bool hovered, bool active, bool available)
{
    return hovered && !active && available;
}

QString CompanionSelectorLook::accessibilityValue(bool active, bool available)
{
    if (active)
        return QStringLiteral("Active companion");
    return available ? QStringLiteral("Available companion") : QStringLiteral("Unavailable in this build");
}

QString CompanionSelectorLook::accessibilityHint(bool active, bool available)
{
    if (active)
        return QStringLiteral("Already active. Press to close the selector.");
    return available ? QStringLiteral("Press to activate this companion.")
                     : QStringLiteral("Unavailable in this build.");
}

QColor CompanionSelectorLook::orbColor(bool active, bool available)
{
    if (active)
        return QColor::fromRgbF(0.204f, 0.780f, 0.349f); // the system green
    if (available)
        return QColor::fromRgbF(0.95f, 0.78f, 0.28f);
    return QColor::fromRgbF(1, 1, 1, 0.28f);
}

double CompanionSelectorLook::islandCornerRadius(double height)
{
    return std::min(0.48 * height, 140.0);
}

QPainterPath CompanionSelectorLook::islandPath(const QRectF& rect)
{
    // Each corner starts 1.28 radii before the corner (as far as half the side allows) and is one
    // cubic whose handles lie along the edges, so the curve leaves each edge tangentially and
    // bends gradually instead of at once.
    const double r = std::min(islandCornerRadius(rect.height()), rect.width() / 2);
    const double reach = std::min({1.28 * r, rect.width() / 2, rect.height() / 2});
    const double handle = reach * 0.36;
    const double l = rect.left(), t = rect.top(), ri = rect.right(), b = rect.bottom();
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    path.moveTo(l + reach, t);
    path.lineTo(ri - reach, t);
    path.cubicTo(ri - handle, t, ri, t + handle, ri, t + reach);
    path.lineTo(ri, b - reach);
    path.cubicTo(ri, b - handle, ri - handle, b, ri - reach, b);
    path.lineTo(l + reach, b);
    path.cubicTo(l + handle, b, l, b - handle, l, b - reach);
    path.lineTo(l, t + reach);
    path.cubicTo(l, t + handle, l + handle, t, l + reach, t);
    path.closeSubpath();
    return path;
}

} // namespace plumora
