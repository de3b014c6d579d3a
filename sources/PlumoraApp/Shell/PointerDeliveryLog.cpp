#include "PlumoraApp/Shell/PointerDeliveryLog.h"

#include <QMouseEvent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <algorithm>

namespace plumora {

Q_LOGGING_CATEGORY(lcPointerDelivery, "com.plumora.app.shell.pointer", QtWarningMsg)

namespace {

QString describe(const QObject* object)
{
    if (!object)
        return QStringLiteral("nothing");
    QString name = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty())
        name += QLatin1Char('"') + object->objectName() + QLatin1Char('"');
    return name;
}

// An item with the two items it lies in, which tell one nameless mouse area from another.
QString describeInPlace(const QObject* object)
{
    QStringList names{describe(object)};
    const auto* item = qobject_cast<const QQuickItem*>(object);
    for (int level = 0; item && level < 2; ++level) {
        item = item->parentItem();
        if (item)
            names << describe(item);
    }
    return names.join(QStringLiteral(" in "));
}

// The topmost item at `scenePoint` that takes a left press, as the window offers a press: the
// children of an item before the item, the last painted first. An invisible or disabled item
// and what lies in it are passed over.
const QQuickItem* firstOfferedAt(const QQuickItem* item, QPointF scenePoint)
{
    if (!item->isVisible() || !item->isEnabled())
        return nullptr;
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto child = children.crbegin(); child != children.crend(); ++child)
        if (const QQuickItem* found = firstOfferedAt(*child, scenePoint))
            return found;
    const bool takesPresses = item->acceptedMouseButtons() & Qt::LeftButton;
    return takesPresses && item->contains(item->mapFromScene(scenePoint)) ? item : nullptr;
}

// What decides whether an item that took a press makes a click of it: whether a mouse area holds
// the press once it is delivered (it was pressed before: it makes nothing of a second one; it is
// not pressed after: the press never reached it), whether it is enabled, whether a page stack
// around it holds its presses, and whether the QML context its handlers run in still exists.
QString describeState(const QObject* object, const QVariant& pressedBefore)
{
    if (!object)
        return {};
    QStringList facts;
    const auto* item = qobject_cast<const QQuickItem*>(object);
    if (pressedBefore.isValid())
        facts << QStringLiteral("pressed before %1, after %2")
                     .arg(pressedBefore.toBool())
                     .arg(object->property("pressed").toBool());
    if (item)
        facts << QStringLiteral("enabled %1, visible %2").arg(item->isEnabled()).arg(item->isVisible());
    // A page stack keeps its children's presses while its page changes ("busy"), the press never
    // reaching the item it was offered to.
    for (const QQuickItem* ancestor = item ? item->parentItem() : nullptr; ancestor;
         ancestor = ancestor->parentItem()) {
        const QVariant busy = ancestor->property("busy");
        if (busy.isValid()) {
            facts << QStringLiteral("in %1, busy %2, filtering %3")
                         .arg(describe(ancestor))
                         .arg(busy.toBool())
                         .arg(ancestor->filtersChildMouseEvents());
            break;
        }
    }
    const QQmlContext* context = qmlContext(object);
    facts << (context ? QStringLiteral("context valid %1").arg(context->isValid())
                      : QStringLiteral("no context"));
    return QStringLiteral(" (") + facts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

bool deliverLoggingPointer(const QQuickWindow& window, QEvent& event, const char* windowName,
                           const std::function<bool()>& deliver)
{
    if (!lcPointerDelivery().isDebugEnabled())
        return deliver();
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto& mouse = static_cast<QMouseEvent&>(event);
        // Read before delivery: an item that takes the press may leave its own coordinates in it.
        const QPointF at = mouse.scenePosition();
        const QQuickItem* offered =
            event.type() == QEvent::MouseButtonPress ? firstOfferedAt(window.contentItem(), at) : nullptr;
        const QVariant offeredPressed = offered ? offered->property("pressed") : QVariant();
        const bool handled = deliver();
        if (event.type() == QEvent::MouseButtonRelease) {
            qCDebug(lcPointerDelivery).noquote() << windowName << "release at" << at.toPoint();
            return handled;
        }
        // The grab a press made still holds once it is delivered.
        const QObject* taker =
            mouse.points().isEmpty() ? nullptr : mouse.exclusiveGrabber(mouse.points().constFirst());
        qCDebug(lcPointerDelivery).noquote()
            << windowName << "press at" << at.toPoint() << "taken by" << describeInPlace(taker)
            << describeState(taker, taker == offered ? offeredPressed : QVariant()) << "first offered to"
            << describeInPlace(offered);
        return handled;
    }
    case QEvent::MouseButtonDblClick:
        qCDebug(lcPointerDelivery).noquote()
            << windowName << "double click at" << static_cast<QMouseEvent&>(event).scenePosition().toPoint();
        break;
    case QEvent::MouseMove:
        // A drag's many moves are left out; a move with no button held is one a journey's hand
        // made, and it is what tells the items under the pointer that it came.
        if (static_cast<QMouseEvent&>(event).buttons() == Qt::NoButton)
            qCDebug(lcPointerDelivery).noquote()
                << windowName << "move to" << static_cast<QMouseEvent&>(event).scenePosition().toPoint();
        break;
    case QEvent::Enter:
        qCDebug(lcPointerDelivery) << windowName << "the pointer entered";
        break;
    case QEvent::Leave:
        qCDebug(lcPointerDelivery) << windowName << "the pointer left";
        break;
    default:
        break;
    }
    return deliver();
}

} // namespace plumora
