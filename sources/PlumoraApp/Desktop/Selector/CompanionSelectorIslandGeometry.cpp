#include "PlumoraApp/Desktop/Selector/CompanionSelectorIslandGeometry.h"

#include <algorithm>
#include <cmath>

namespace plumora {

CompanionSelectorIslandGeometry CompanionSelectorIslandGeometry::compute(QSizeF overlay, double topInset,
                                                                         int packCount)
{
    const double w = overlay.width();
    const double h = overlay.height();
    CompanionSelectorIslandGeometry g;
    g.width = std::min(1120.0, std::max(860.0, 0.72 * w));
    const double columnEstimate = std::floor((g.width - 216) / 214);
    g.estimatedColumns = columnEstimate >= 4 ? 4 : 3;
    // An empty island is sized as for one row.
    const int rows = std::max(1, (std::max(packCount, 0) + g.estimatedColumns - 1) / g.estimatedColumns);
    const double contentHeight = rows * cardRowHeight + chromeHeight;
    const double lower = std::max(286.0, 0.34 * h);
    const double upper = std::max(lower, 0.7 * h);
    g.height = std::min(upper, std::max(lower, contentHeight));
    // Centred, unless that brings the top closer than 44 to the safe area.
    g.centre = QPointF(w / 2, std::max(h / 2, g.height / 2 + topInset + 44));
    g.gridSideInset = std::min(0.09 * g.width, 108.0);
    g.gridMinimumWidth = std::max(g.width - 2 * g.gridSideInset, 560.0);
    g.gridTopInset = std::max(0.18 * g.height, 44.0);
    g.gridBottomInset = std::max(0.17 * g.height, 34.0);
    // The 52-point circle hangs 42 right of the island's right edge and 8 above its top.
    g.closeButtonCentre = QPointF(w / 2 + g.width / 2 + 68, g.centre.y() - g.height / 2 + 18);
    return g;
}

} // namespace plumora
