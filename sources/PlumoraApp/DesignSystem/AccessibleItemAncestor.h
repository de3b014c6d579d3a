#pragma once

class QAccessibleInterface;
class QQuickItem;

namespace plumora {

// The screen reader's node an item of our own accessible interface hangs under: the nearest
// ancestor that is a node of the tree itself (one its own parent lists), or the window's node once
// the walk reaches the window's content item. Null when neither is found.
QAccessibleInterface* nearestAccessibleAncestor(const QQuickItem& item);

} // namespace plumora
