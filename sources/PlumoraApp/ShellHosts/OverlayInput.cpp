#include "PlumoraApp/ShellHosts/OverlayInput.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

namespace plumora {

OverlayCompanionRegion::~OverlayCompanionRegion() = default;

OverlayInput::OverlayInput(QObject* item) : QObject(item), m_item(qobject_cast<QQuickItem*>(item))
{
    if (m_item)
        connect(m_item, &QQuickItem::windowChanged, this, [this] { joinWindowSurfaces(); });
}

OverlayInput::~OverlayInput()
{
    if (m_surfaces && m_item)
        m_surfaces->remove(m_item);
}

OverlayInput* OverlayInput::qmlAttachedProperties(QObject* object)
{
    return new OverlayInput(object);
}

void OverlayInput::setInteractive(bool interactive)
{
    if (m_interactive == interactive)
        return;
    m_interactive = interactive;
    joinWindowSurfaces();
    emit interactiveChanged();
}

void OverlayInput::joinWindowSurfaces()
{
    OverlayInputSurfaces* surfaces =
        m_interactive && m_item ? OverlayInputSurfaces::of(m_item->window()) : nullptr;
    if (surfaces == m_surfaces)
        return;
    if (m_surfaces && m_item)
        m_surfaces->remove(m_item);
    m_surfaces = surfaces;
    if (m_surfaces)
        m_surfaces->add(m_item);
}

OverlayInputSurfaces::OverlayInputSurfaces(QQuickWindow& window) : QObject(&window)
{
    // An ancestor of a region moves without telling; its move shows in the window's next frame.
    connect(&window, &QQuickWindow::afterAnimating, this, &OverlayInputSurfaces::forgetRegionRects);
    connect(this, &OverlayInputSurfaces::changed, this, &OverlayInputSurfaces::forgetRegionRects);
    connect(this, &OverlayInputSurfaces::shapeChanged, this, &OverlayInputSurfaces::forgetRegionRects);
}

OverlayInputSurfaces::~OverlayInputSurfaces() = default;

OverlayInputSurfaces* OverlayInputSurfaces::of(const QQuickWindow* window)
{
    return window ? window->findChild<OverlayInputSurfaces*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void OverlayInputSurfaces::add(QQuickItem* item)
{
    if (!item || m_items.contains(item))
        return;
    m_items.append(item);
    connectItem(item);
    emit changed();
}

void OverlayInputSurfaces::connectItem(QQuickItem* item)
{
    for (const auto change :
         {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged,
          &QQuickItem::visibleChanged, &QQuickItem::enabledChanged})
        connect(item, change, this, &OverlayInputSurfaces::changed);
    connect(item, &QObject::destroyed, this, [this] {
        m_items.removeAll(nullptr);
        m_regions.removeIf([](const CompanionRegionEntry& entry) { return entry.item.isNull(); });
        emit changed();
    });
}

void OverlayInputSurfaces::addCompanionRegion(QQuickItem* item, const OverlayCompanionRegion* region)
{
    if (!item || !region)
        return;
    for (const CompanionRegionEntry& entry : m_regions)
        if (entry.item == item)
            return;
    m_regions.append({item, region});
    if (!m_items.contains(item))
        connectItem(item);
}

void OverlayInputSurfaces::removeCompanionRegion(QQuickItem* item)
{
    const qsizetype removed =
        m_regions.removeIf([item](const CompanionRegionEntry& entry) { return entry.item == item; });
    if (!removed)
        return;
    if (!m_items.contains(item))
        disconnect(item, nullptr, this, nullptr);
    if (m_accepting == item) {
        m_accepting = nullptr;
        emit changed();
    }
}

QQuickItem* OverlayInputSurfaces::companionRegionAt(const QPointF& windowPoint) const
{
    for (const CompanionRegionEntry& entry : m_regions) {
        // An item's visibility includes its ancestors': a region in a hidden layer takes nothing.
        if (!entry.item || !entry.item->isVisible() || !entry.item->isEnabled())
            continue;
        if (entry.region->companionRegionContains(windowPoint))
            return entry.item;
    }
    return nullptr;
}

QPointF OverlayInputSurfaces::shiftOf(const QQuickItem* item) const
{
    for (const CompanionRegionEntry& entry : m_regions)
        if (entry.item == item)
            return entry.region->companionRegionShift();
    return {};
}

QQuickItem* OverlayInputSurfaces::acceptingCompanionRegion() const
{
    return m_accepting;
}

void OverlayInputSurfaces::setAcceptingCompanionRegion(QQuickItem* item)
{
    if (m_accepting == item)
        return;
    m_accepting = item;
    emit changed();
}

void OverlayInputSurfaces::announceCompanionRegionMoved()
{
    emit companionRegionMoved();
    // Only the accepting region's rectangle lies in the input region moved by its shift.
    if (m_accepting)
        emit changed();
}

bool OverlayInputSurfaces::companionRegionsReach(const QPointF& windowPoint) const
{
    for (const CompanionRegionEntry& entry : m_regions) {
        if (!entry.item || !entry.item->isVisible() || !entry.item->isEnabled())
            continue;
        if (!entry.windowRect)
            entry.windowRect =
                entry.item->mapRectToScene(QRectF(0, 0, entry.item->width(), entry.item->height()));
        if (entry.windowRect->translated(entry.region->companionRegionShift()).contains(windowPoint))
            return true;
    }
    return false;
}

void OverlayInputSurfaces::forgetRegionRects()
{
    for (CompanionRegionEntry& entry : m_regions)
        entry.windowRect.reset();
}

void OverlayInputSurfaces::remove(QQuickItem* item)
{
    if (!m_items.removeAll(item))
        return;
    disconnect(item, nullptr, this, nullptr);
    emit changed();
}

QRegion OverlayInputSurfaces::region() const
{
    QRegion region;
    QList<QPointer<QQuickItem>> items = m_items;
    if (m_accepting)
        items.append(m_accepting);
    for (const QPointer<QQuickItem>& item : items) {
        if (!item || !item->isVisible() || !item->isEnabled() || item->width() <= 0 || item->height() <= 0)
            continue;
        QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (item == m_accepting)
            scene.translate(shiftOf(item));
        const QPoint topLeft(int(std::floor(scene.left())), int(std::floor(scene.top())));
        const QPoint bottomRight(int(std::ceil(scene.right())), int(std::ceil(scene.bottom())));
        region += QRect(topLeft, bottomRight - QPoint(1, 1));
    }
    return region;
}

} // namespace plumora
