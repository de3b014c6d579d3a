#include "PlumoraApp/Nook/NookOverlayGeometry.h"

#include <algorithm>

namespace plumora {

namespace {
double boxWidth(QSizeF notchBox)
{
    return std::max(224.0, notchBox.width());
}
double boxHeight(QSizeF notchBox)
{
    return std::max(24.0, notchBox.height());
}
} // namespace

QSizeF NookOverlayGeometry::collapsedSize() const
{
    if (hasHardwareNotch)
        return trueNotchSize;
    return {boxWidth(notchBox) * collapsedSurfaceScale, boxHeight(notchBox) * collapsedSurfaceScale};
}

QSizeF NookOverlayGeometry::expandedSize() const
{
    return {5 * boxWidth(notchBox), 5 * boxHeight(notchBox)};
}

QSizeF NookOverlayGeometry::surfaceSize(double p) const
{
    const QSizeF collapsed = collapsedSize();
    const QSizeF expanded = expandedSize();
    return {collapsed.width() + (expanded.width() - collapsed.width()) * p,
            collapsed.height() + (expanded.height() - collapsed.height()) * p};
}

double NookOverlayGeometry::dragRange() const
{
    return std::max(minimumDragRange, expandedSize().height() - collapsedSize().height());
}

double NookOverlayGeometry::progressForDrag(double dragStartExpansion, double translation) const
{
    return std::clamp(dragStartExpansion + translation / dragRange(), 0.0, 1.0);
}

NookFraming NookOverlayGeometry::couchFraming(double p) const
{
    const double h = surfaceSize(p).height();
    return {2.5 - 1.5 * p, h * collapsedSeatDrop * (1 - p)};
}

NookFraming NookOverlayGeometry::windowFraming(double p, bool rendersAssetsAtAuthoredScale) const
{
    const double h = surfaceSize(p).height();
    const double base = rendersAssetsAtAuthoredScale ? 1.4 : 1.2;
    const double raise = rendersAssetsAtAuthoredScale ? 0 : 0.08;
    return {base + (1 - base) * p, -h * raise * (1 - p)};
}

NookFraming NookOverlayGeometry::companionFraming(double p) const
{
    const double h = surfaceSize(p).height();
    return {6.3 - 3.8 * p, -h * (0.86 - 0.53 * p) - h * collapsedCompanionRise * (1 - p)};
}

double NookOverlayGeometry::controlsTopPadding() const
{
    return std::max(34.0, 8 + notchBox.height());
}

} // namespace plumora
