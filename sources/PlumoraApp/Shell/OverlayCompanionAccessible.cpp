#include "PlumoraApp/Shell/OverlayCompanionAccessible.h"

#include "PlumoraApp/DesignSystem/AccessibleItemAncestor.h"

#include "PlumoraApp/ShellHosts/OverlayInput.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace plumora {

namespace {

// Qt Quick's attached Accessible object of the item, which it parents to the item.
QObject* accessibleAttached(const QQuickItem& item)
{
    for (QObject* child : item.children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    return nullptr;
}

class CompanionRegionInterface final : public QAccessibleObject, public QAccessibleActionInterface
{
public:
    CompanionRegionInterface(QQuickItem* item, const OverlayCompanionRegion& region)
        : QAccessibleObject(item), m_region(region)
    {
    }

    QQuickItem* item() const { return static_cast<QQuickItem*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QWindow* window() const override { return item()->window(); }

    QAccessibleInterface* parent() const override
    {
        if (QAccessibleInterface* above = nearestAccessibleAncestor(*item()))
            return above;
        QQuickWindow* window = item()->window();
        return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return attachedValue("Accessible.name").toString();
        case QAccessible::Description:
            return attachedValue("Accessible.description").toString();
        default:
            return {};
        }
    }
    QAccessible::Role role() const override
    {
        const QVariant role = attachedValue("Accessible.role");
        return role.isValid() ? QAccessible::Role(role.toInt()) : QAccessible::Client;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QQuickWindow* window = item()->window();
        if (!item()->isVisible() || !window || !window->isVisible()) {
            state.invisible = true;
            state.offscreen = true;
        }
        if (!item()->isEnabled())
            state.disabled = true;
        return state;
    }
    // Where the shape is: the item's rectangle moved by the region's shift.
    QRect rect() const override
    {
        const QQuickWindow* window = item()->window();
        if (!window)
            return {};
        const QPointF corner = item()->mapToScene(QPointF(0, 0)) + m_region.companionRegionShift();
        return QRect(window->mapToGlobal(corner.toPoint()), item()->size().toSize());
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name != pressAction())
            return;
        if (QObject* attached = accessibleAttached(*item()))
            QMetaObject::invokeMethod(attached, "pressAction");
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QVariant attachedValue(const char* name) const
    {
        QQmlContext* context = qmlContext(item());
        if (!context || !accessibleAttached(*item()))
            return {};
        return QQmlProperty(item(), QString::fromLatin1(name), context).read();
    }

    const OverlayCompanionRegion& m_region;
};

QAccessibleInterface* companionRegionFactory(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    const auto* region = dynamic_cast<const OverlayCompanionRegion*>(object);
    if (item && region)
        return new CompanionRegionInterface(item, *region);
    return nullptr;
}

} // namespace

void installOverlayCompanionAccessible()
{
    // Factories installed later are asked first, so this one answers before Qt Quick's own.
    static const bool installed = [] {
        QAccessible::installFactory(companionRegionFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace plumora
