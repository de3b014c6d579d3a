#pragma once

#include <QRect>

#include <span>
#include <vector>

namespace plumora {

// The parts of `rect` outside `hole`, appended to `out`: at most four, disjoint, none when the
// hole covers it.
void nativeSpineAppendOutside(const QRect& rect, const QRect& hole, std::vector<QRect>& out);

// Disjoint boxes of changed pixels joined into fewer disjoint boxes, each sent to the window
// server as one request: two join into the box around them where that adds at most a quarter of
// their pixels (and a few pixels more for small ones) and reaches no other box. A breathing
// figure's change crosses a few tile edges, and the boxes either side of an edge line up.
std::vector<QRect> nativeSpineJoinedBoxes(std::span<const QRect> boxes);

} // namespace plumora
