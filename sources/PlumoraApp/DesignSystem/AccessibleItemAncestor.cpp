#include "PlumoraApp/DesignSystem/AccessibleItemAncestor.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

namespace plumora {

QAccessibleInterface* nearestAccessibleAncestor(const QQuickItem& item)
{
    QQuickWindow* window = item.window();
    for (QQuickItem* above = item.parentItem(); above; above = above->parentItem()) {
        if (window && above == window->contentItem())
            return QAccessible::queryAccessibleInterface(window);
        QAccessibleInterface* candidate = QAccessible::queryAccessibleInterface(above);
        QAccessibleInterface* itsParent = candidate ? candidate->parent() : nullptr;
        if (itsParent && itsParent->indexOfChild(candidate) >= 0)
            return candidate;
    }
    return nullptr;
}

} // namespace plumora
