#include "PlumoraApp/Developer/Inspector/FlowLayout.h"

#include "PlumoraApp/Developer/Inspector/FlowRows.h"

namespace plumora {

FlowLayout::FlowLayout(QQuickItem* parent) : QQuickItem(parent) {}

void FlowLayout::setSpacing(double spacing)
{
    if (qFuzzyCompare(m_spacing, spacing))
        return;
    m_spacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

void FlowLayout::watch(QQuickItem* child)
{
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemChildAddedChange) {
        watch(data.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void FlowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void FlowLayout::updatePolish()
{
    std::vector<QQuickItem*> shown;
    std::vector<QSizeF> sizes;
    for (QQuickItem* child : childItems()) {
        // A Repeater sits among the children it makes; it and hidden items take no place.
        if (!child->isVisible() || child->implicitWidth() <= 0)
            continue;
        shown.push_back(child);
        sizes.emplace_back(child->implicitWidth(), child->implicitHeight());
    }
    const std::optional<double> available = width() > 0 ? std::optional<double>(width()) : std::nullopt;
    const FlowRows flow = FlowRows::arrange(sizes, available, m_spacing);
    for (std::size_t index = 0; index < shown.size(); ++index) {
        shown[index]->setPosition(flow.positions[index]);
        shown[index]->setSize(sizes[index]);
    }
    setImplicitHeight(flow.size.height());
}

} // namespace plumora
