#include "PlumoraApp/ShellHosts/OverlayInput.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

namespace plumora {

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

OverlayInputSurfaces::OverlayInputSurfaces(QQuickWindow& window) : QObject(&window) {}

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
    for (const auto change :
         {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged,
          &QQuickItem::visibleChanged, &QQuickItem::enabledChanged})
        connect(item, change, this, &OverlayInputSurfaces::changed);
    connect(item, &QObject::destroyed, this, [this] {
        m_items.removeAll(nullptr);
        emit changed();
    });
    emit changed();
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
    for (const QPointer<QQuickItem>& item : m_items) {
        if (!item || !item->isVisible() || !item->isEnabled() || item->width() <= 0 || item->height() <= 0)
            continue;
        const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QPoint topLeft(int(std::floor(scene.left())), int(std::floor(scene.top())));
        const QPoint bottomRight(int(std::ceil(scene.right())), int(std::ceil(scene.bottom())));
        region += QRect(topLeft, bottomRight - QPoint(1, 1));
    }
    return region;
}

} // namespace plumora
