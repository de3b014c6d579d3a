#include "PlumoraApp/Developer/Inspector/FlowRows.h"

#include <algorithm>
#include <limits>

namespace plumora {

FlowRows FlowRows::arrange(const std::vector<QSizeF>& items, std::optional<double> width, double spacing)
{
    FlowRows flow;
    const double available = width.value_or(std::numeric_limits<double>::infinity());
    flow.rows.emplace_back();
    double x = 0;
    for (int index = 0; index < int(items.size()); ++index) {
        const double itemWidth = items[std::size_t(index)].width();
        if (x + itemWidth + spacing > available && !flow.rows.back().empty()) {
            flow.rows.emplace_back();
            x = 0;
        }
        flow.rows.back().push_back(index);
        x += itemWidth + spacing;
    }
    double height = 0;
    double y = 0;
    flow.positions.resize(items.size());
    for (std::size_t row = 0; row < flow.rows.size(); ++row) {
        double rowHeight = 0;
        double left = 0;
        for (const int index : flow.rows[row]) {
            rowHeight = std::max(rowHeight, items[std::size_t(index)].height());
            flow.positions[std::size_t(index)] = QPointF(left, y);
            left += items[std::size_t(index)].width() + spacing;
        }
        flow.rowHeights.push_back(rowHeight);
        height += rowHeight;
        y += rowHeight + spacing;
    }
    height += spacing * double(flow.rows.size() - 1);
    flow.size = QSizeF(width.value_or(0), height);
    return flow;
}

} // namespace plumora
