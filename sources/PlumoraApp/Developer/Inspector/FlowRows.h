#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace plumora {

// Left-aligned rows of items, wrapped the way the inspector's chips wrap: an item goes on a new
// row when the row's running width plus the item plus one more spacing passes the width, so a
// row ends one spacing short of a plain fit. An item wider than the width still gets a row.
struct FlowRows
{
    // Item indices per row, in item order; one empty row when there are no items.
    std::vector<std::vector<int>> rows;
    std::vector<double> rowHeights;
    // Width: the width given, or 0 without one. Height: the rows plus a spacing between each.
    QSizeF size;
    // The top-left corner of each item.
    std::vector<QPointF> positions;

    static FlowRows arrange(const std::vector<QSizeF>& items, std::optional<double> width, double spacing);
};

} // namespace plumora
