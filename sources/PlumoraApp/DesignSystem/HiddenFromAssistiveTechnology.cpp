#include "PlumoraApp/DesignSystem/HiddenFromAssistiveTechnology.h"

#include "PlumoraApp/DesignSystem/AccessibleItemAncestor.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>

namespace plumora {

namespace {

// The node that stands for the hidden subtree: no children, nothing to read, never showing.
class HiddenSubtreeInterface final : public QAccessibleObject
{
public:
    explicit HiddenSubtreeInterface(HiddenFromAssistiveTechnology* item) : QAccessibleObject(item) {}

    QAccessibleInterface* parent() const override
    {
        return nearestAccessibleAncestor(*static_cast<QQuickItem*>(object()));
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Pane; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        state.offscreen = true;
        return state;
    }
};

QAccessibleInterface* hiddenSubtreeFactory(const QString&, QObject* object)
{
    if (auto* item = qobject_cast<HiddenFromAssistiveTechnology*>(object))
        return new HiddenSubtreeInterface(item);
    return nullptr;
}

} // namespace

HiddenFromAssistiveTechnology::HiddenFromAssistiveTechnology(QQuickItem* parent) : QQuickItem(parent)
{
    // Factories installed later are asked first, so this one answers before Qt Quick's own.
    static const bool installed = [] {
        QAccessible::installFactory(hiddenSubtreeFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void HiddenFromAssistiveTechnology::componentComplete()
{
    QQuickItem::componentComplete();
    // Only an item with Qt Quick's accessible attachment is a node of the tree; without one its
    // children would be listed in its place. Reading an attached property makes the attachment.
    if (QQmlContext* context = qmlContext(this))
        QQmlProperty(this, QStringLiteral("Accessible.ignored"), context).read();
}

} // namespace plumora
