#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QScopeGuard>

#include <deque>
#include <utility>

namespace plumora::testing {

namespace {

// An element of the accessibility tree: the connection that serves it and its object.
using AccessibleNode = std::pair<QString, QString>;

constexpr int kAccessibilityCallTimeoutMs = 2000;
// More than the panel's pages hold: a walk that gets this far has lost its way.
constexpr std::size_t kMostAccessibleNodes = 4000;
// The wheel's buttons.
constexpr std::uint8_t kWheelUpButton = 4;
constexpr std::uint8_t kWheelDownButton = 5;
// Enough to cross the longest page a notch at a time: the developer tab is some 6500 points
// long, 72 a notch.
constexpr int kMostNotchesToScroll = 200;
// How long a page may take to follow a notch of the wheel.
constexpr std::chrono::milliseconds kNotchTakesAtMost = std::chrono::seconds(3);
// The developer tab's page up from the panel's bottom, and its margin.
constexpr int kDeveloperPageFromBottom = 410;
constexpr int kDeveloperPageMargin = 12;

QDBusMessage accessibleCall(const AccessibleNode& node, const QString& interface, const QString& method)
{
    return QDBusMessage::createMethodCall(node.first, node.second, interface, method);
}

std::vector<AccessibleNode> readChildren(QDBusConnection& bus, const AccessibleNode& node)
{
    std::vector<AccessibleNode> children;
    const QDBusMessage reply = bus.call(
        accessibleCall(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren")),
        QDBus::Block, kAccessibilityCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return children;
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString service;
        QDBusObjectPath path;
        list.beginStructure();
        list >> service >> path;
        list.endStructure();
        children.emplace_back(service, path.path());
    }
    list.endArray();
    return children;
}

QString readName(QDBusConnection& bus, const AccessibleNode& node)
{
    QDBusMessage get =
        accessibleCall(node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("Name");
    const QDBusMessage reply = bus.call(get, QDBus::Block, kAccessibilityCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

std::optional<QRect> readScreenExtents(QDBusConnection& bus, const AccessibleNode& node)
{
    QDBusMessage get =
        accessibleCall(node, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"));
    get << quint32(0); // screen coordinates
    const QDBusMessage reply = bus.call(get, QDBus::Block, kAccessibilityCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QDBusArgument box = reply.arguments().constFirst().value<QDBusArgument>();
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    box.beginStructure();
    box >> x >> y >> width >> height;
    box.endStructure();
    return QRect(x, y, width, height);
}

} // namespace

std::optional<QRect> Journey::accessibleBounds(const QString& name)
{
    // The accessibility bus's own address, from the desktop's session bus.
    const QString sessionName = QStringLiteral("journey-accessibility-session");
    QDBusConnection session = QDBusConnection::connectToBus(m_desktop->busAddress(), sessionName);
    const QDBusMessage address = session.call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
        QDBus::Block, kAccessibilityCallTimeoutMs);
    QDBusConnection::disconnectFromBus(sessionName);
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty())
        return std::nullopt;
    const QString busName = QStringLiteral("journey-accessibility");
    QDBusConnection bus = QDBusConnection::connectToBus(address.arguments().constFirst().toString(), busName);
    const auto disconnect = qScopeGuard([&] { QDBusConnection::disconnectFromBus(busName); });
    if (!bus.isConnected())
        return std::nullopt;

    // The program's application among the registry's, by its process.
    const auto programPid = quint32(m_app.processId());
    std::deque<AccessibleNode> waiting;
    for (const AccessibleNode& application :
         readChildren(bus, {QStringLiteral("org.a11y.atspi.Registry"),
                            QStringLiteral("/org/a11y/atspi/accessible/root")})) {
        QDBusMessage pid = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
        pid << application.first;
        const QDBusMessage reply = bus.call(pid, QDBus::Block, kAccessibilityCallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
            reply.arguments().constFirst().toUInt() == programPid)
            waiting.push_back(application);
    }
    // Breadth first: the first element with the name, in the tree's order.
    std::size_t visited = 0;
    while (!waiting.empty() && visited++ < kMostAccessibleNodes) {
        const AccessibleNode node = waiting.front();
        waiting.pop_front();
        if (readName(bus, node) == name)
            return readScreenExtents(bus, node);
        for (AccessibleNode& child : readChildren(bus, node))
            waiting.push_back(std::move(child));
    }
    return std::nullopt;
}

std::optional<QRect> Journey::scrollIntoView(const QRect& page, const QString& name)
{
    std::optional<QRect> bounds = accessibleBounds(name);
    for (int notch = 0; notch <= kMostNotchesToScroll; ++notch) {
        if (!bounds || bounds->isEmpty())
            return std::nullopt;
        if (page.contains(*bounds))
            return bounds;
        m_hands->click(page.center(), bounds->top() < page.top() ? kWheelUpButton : kWheelDownButton);
        // The wheel moves the page at once; what the tree says follows. A page that does not move
        // has come to its end. Its pixels are no guide: a card's readouts tick on their own.
        std::optional<QRect> moved;
        if (!waitUntil([&] { return (moved = accessibleBounds(name)) != bounds; }, kNotchTakesAtMost))
            return std::nullopt;
        bounds = moved;
    }
    return std::nullopt;
}

QRect Journey::developerPageArea(const QRect& panelGeometry)
{
    return QRect(
        panelGeometry.left() + kDeveloperPageMargin, panelGeometry.bottom() - kDeveloperPageFromBottom,
        panelGeometry.width() - 2 * kDeveloperPageMargin, kDeveloperPageFromBottom - kDeveloperPageMargin);
}

std::optional<QRect> Journey::devItemInView(const QString& name)
{
    const auto open = panel();
    if (!open)
        return std::nullopt;
    return scrollIntoView(developerPageArea(open->geometry), name);
}

bool Journey::tapDevItem(const QString& name)
{
    const std::optional<QRect> item = devItemInView(name);
    if (item)
        m_hands->click(item->center());
    return item.has_value();
}

} // namespace plumora::testing
