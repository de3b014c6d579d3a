#include "PlumoraPlatformKit/AtSpi/AtSpiAccessibilityTree.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <atomic>
#include <chrono>

// The protocol's numbers for roles, states and match rules (a header of constants only).
#include <atspi/atspi-constants.h>

namespace plumora {

using SteadyClock = std::chrono::steady_clock;

// What one piece of work may still spend. Shared by the tree and every element it hands out.
struct AtSpiAccessibilityTree::Budget
{
    SteadyClock::time_point deadline = SteadyClock::time_point::max();
    std::chrono::milliseconds callTimeout{250};
    SteadyClock::time_point callStarted;
    bool unresponsive = false;

    // Asked before every call, which it starts timing.
    bool allows()
    {
        callStarted = SteadyClock::now();
        return !unresponsive && callStarted < deadline;
    }
    // Reads the outcome of a call. A program that did not answer in time (or left without
    // answering, which the bus reports the same way) is asked nothing more in this work; one
    // that answered with an error is.
    bool failed(const QDBusMessage& reply)
    {
        if (reply.type() == QDBusMessage::ReplyMessage)
            return false;
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
            SteadyClock::now() - callStarted >= callTimeout * 4 / 5)
            unresponsive = true;
        return true;
    }
};

} // namespace plumora

namespace {

// A reference to an element: the bus name of its program and its object path.
struct AtSpiReference
{
    QString service;
    QDBusObjectPath path;
};

// The criteria of Collection.GetMatches, in the protocol's order.
struct AtSpiMatchRule
{
    QList<int> states;
    int stateMatch = ATSPI_Collection_MATCH_ALL;
    QMap<QString, QString> attributes;
    int attributeMatch = ATSPI_Collection_MATCH_ALL;
    QList<int> roles;
    int roleMatch = ATSPI_Collection_MATCH_ALL;
    QStringList interfaces;
    int interfaceMatch = ATSPI_Collection_MATCH_ALL;
    bool invert = false;
};

QDBusArgument& operator<<(QDBusArgument& argument, const AtSpiMatchRule& rule)
{
    argument.beginStructure();
    argument << rule.states << rule.stateMatch << rule.attributes << rule.attributeMatch << rule.roles
             << rule.roleMatch << rule.interfaces << rule.interfaceMatch << rule.invert;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, AtSpiMatchRule& rule)
{
    argument.beginStructure();
    argument >> rule.states >> rule.stateMatch >> rule.attributes >> rule.attributeMatch >> rule.roles >>
        rule.roleMatch >> rule.interfaces >> rule.interfaceMatch >> rule.invert;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(AtSpiMatchRule)

namespace plumora {

namespace {

// The protocol's names, apart from other readers of the same bus in a unity batch.
namespace atSpiBus {
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString textInterface = QStringLiteral("org.a11y.atspi.Text");
const QString documentInterface = QStringLiteral("org.a11y.atspi.Document");
const QString componentInterface = QStringLiteral("org.a11y.atspi.Component");
const QString collectionInterface = QStringLiteral("org.a11y.atspi.Collection");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The registry's root lists the applications on the bus.
const AtSpiReference desktopRoot{QStringLiteral("org.a11y.atspi.Registry"),
                                 QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
// Where a reference to no element points.
const QString nullPath = QStringLiteral("/org/a11y/atspi/null");
} // namespace atSpiBus

// Bit n of word n / 32: how the protocol sends sets of states and roles.
QList<int> protocolBitSet(int member, int words)
{
    QList<int> set(words, 0);
    set[member / 32] = int(1u << (member % 32));
    return set;
}

std::vector<AtSpiReference> elementReferences(const QDBusMessage& reply)
{
    std::vector<AtSpiReference> result;
    if (reply.signature() != QStringLiteral("a(so)"))
        return result;
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        AtSpiReference reference;
        argument.beginStructure();
        argument >> reference.service >> reference.path;
        argument.endStructure();
        if (!reference.service.isEmpty() && reference.path.path() != atSpiBus::nullPath)
            result.push_back(std::move(reference));
    }
    argument.endArray();
    return result;
}

class AtSpiElement final : public AccessibleElement
{
public:
    using Budget = AtSpiAccessibilityTree::Budget;

    AtSpiElement(AtSpiReference reference, QDBusConnection bus, std::shared_ptr<Budget> budget, double ratio)
        : m_reference(std::move(reference)), m_bus(std::move(bus)), m_budget(std::move(budget)),
          m_ratio(ratio)
    {
    }

    AccessibleRole role() const override
    {
        const std::optional<QDBusMessage> reply =
            ask(atSpiBus::accessibleInterface, QStringLiteral("GetRole"));
        if (!reply || reply->signature() != QStringLiteral("u"))
            return AccessibleRole::other;
        switch (reply->arguments().constFirst().toUInt()) {
        case ATSPI_ROLE_APPLICATION:
            return AccessibleRole::application;
        case ATSPI_ROLE_FRAME:
        case ATSPI_ROLE_WINDOW:
        case ATSPI_ROLE_DIALOG:
            return AccessibleRole::window;
        case ATSPI_ROLE_DOCUMENT_WEB:
            return AccessibleRole::webArea;
        case ATSPI_ROLE_ENTRY:
        case ATSPI_ROLE_PASSWORD_TEXT:
            return AccessibleRole::textField;
        case ATSPI_ROLE_TEXT:
            return AccessibleRole::textArea;
        case ATSPI_ROLE_COMBO_BOX:
            // An editable combo box takes text; the others are pop-up buttons.
            return hasProtocolState(ATSPI_STATE_EDITABLE) ? AccessibleRole::comboBox
                                                          : AccessibleRole::popUpButton;
        case ATSPI_ROLE_PUSH_BUTTON:
        case ATSPI_ROLE_TOGGLE_BUTTON:
            return AccessibleRole::button;
        case ATSPI_ROLE_PUSH_BUTTON_MENU:
            return AccessibleRole::menuButton;
        default:
            return AccessibleRole::other;
        }
    }
    QString roleName() const override
    {
        const std::optional<QDBusMessage> reply =
            ask(atSpiBus::accessibleInterface, QStringLiteral("GetRoleName"));
        return reply ? reply->arguments().constFirst().toString() : QString();
    }
    std::optional<QString> name() const override
    {
        return textProperty(atSpiBus::accessibleInterface, QStringLiteral("Name"));
    }
    std::optional<QString> description() const override
    {
        return textProperty(atSpiBus::accessibleInterface, QStringLiteral("Description"));
    }
    std::optional<QString> textValue() const override
    {
        const std::optional<QVariant> count =
            property(atSpiBus::textInterface, QStringLiteral("CharacterCount"));
        if (!count || count->typeId() != QMetaType::Int || count->toInt() < 0)
            return std::nullopt;
        const std::optional<QDBusMessage> reply =
            ask(atSpiBus::textInterface, QStringLiteral("GetText"), {0, count->toInt()});
        if (!reply || reply->signature() != QStringLiteral("s"))
            return std::nullopt;
        return reply->arguments().constFirst().toString();
    }
    std::optional<QString> documentAddress() const override
    {
        for (const QString& attribute : {QStringLiteral("DocURL"), QStringLiteral("URI")}) {
            const std::optional<QDBusMessage> reply =
                ask(atSpiBus::documentInterface, QStringLiteral("GetAttributeValue"), {attribute});
            if (!reply || reply->signature() != QStringLiteral("s"))
                return std::nullopt;
            if (QString address = reply->arguments().constFirst().toString(); !address.isEmpty())
                return address;
        }
        return std::nullopt;
    }
    std::optional<QRectF> extents() const override
    {
        const std::optional<QDBusMessage> reply =
            ask(atSpiBus::componentInterface, QStringLiteral("GetExtents"), {uint(ATSPI_COORD_TYPE_SCREEN)});
        if (!reply || reply->signature() != QStringLiteral("(iiii)"))
            return std::nullopt;
        int x = 0, y = 0, width = 0, height = 0;
        const QDBusArgument argument = reply->arguments().constFirst().value<QDBusArgument>();
        argument.beginStructure();
        argument >> x >> y >> width >> height;
        argument.endStructure();
        return QRectF(x / m_ratio, y / m_ratio, width / m_ratio, height / m_ratio);
    }
    bool hasState(AccessibleState state) const override
    {
        switch (state) {
        case AccessibleState::active:
            return hasProtocolState(ATSPI_STATE_ACTIVE);
        case AccessibleState::focused:
            return hasProtocolState(ATSPI_STATE_FOCUSED);
        case AccessibleState::showing:
            return hasProtocolState(ATSPI_STATE_SHOWING);
        }
        return false;
    }
    std::vector<AccessibleElementPtr> children() const override
    {
        std::vector<AccessibleElementPtr> result;
        // One call for all of them, rather than one for each.
        if (const std::optional<QDBusMessage> reply =
                ask(atSpiBus::accessibleInterface, QStringLiteral("GetChildren"))) {
            for (AtSpiReference& child : elementReferences(*reply))
                result.push_back(std::make_shared<AtSpiElement>(std::move(child), m_bus, m_budget, m_ratio));
        }
        return result;
    }
    AccessibleElementPtr shownWebDocument() const override
    {
        AtSpiMatchRule rule;
        rule.states = protocolBitSet(ATSPI_STATE_SHOWING, 2);
        rule.roles = protocolBitSet(ATSPI_ROLE_DOCUMENT_WEB, (ATSPI_ROLE_COUNT + 31) / 32);
        rule.roleMatch = ATSPI_Collection_MATCH_ANY;
        const std::optional<QDBusMessage> reply =
            ask(atSpiBus::collectionInterface, QStringLiteral("GetMatches"),
                {QVariant::fromValue(rule), uint(ATSPI_Collection_SORT_ORDER_CANONICAL), 1, true});
        if (!reply)
            return nullptr;
        std::vector<AtSpiReference> matches = elementReferences(*reply);
        if (matches.empty())
            return nullptr;
        return std::make_shared<AtSpiElement>(std::move(matches.front()), m_bus, m_budget, m_ratio);
    }
    bool isSameAs(const AccessibleElement& other) const override
    {
        const auto* element = dynamic_cast<const AtSpiElement*>(&other);
        return element && element->m_reference.service == m_reference.service &&
               element->m_reference.path == m_reference.path;
    }

    // The process behind the element's bus name, as the bus knows it.
    std::optional<std::uint32_t> processIdentifier() const
    {
        if (!m_budget->allows())
            return std::nullopt;
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
        call << m_reference.service;
        const QDBusMessage reply = m_bus.call(call, QDBus::Block, int(m_budget->callTimeout.count()));
        if (m_budget->failed(reply) || reply.signature() != QStringLiteral("u"))
            return std::nullopt;
        return reply.arguments().constFirst().toUInt();
    }

private:
    // One call to the element's program within the work's budget; nothing once the budget is
    // spent, the program stopped answering, or the call failed.
    std::optional<QDBusMessage> ask(const QString& interface, const QString& method,
                                    const QList<QVariant>& arguments = {}) const
    {
        if (!m_budget->allows())
            return std::nullopt;
        QDBusMessage call =
            QDBusMessage::createMethodCall(m_reference.service, m_reference.path.path(), interface, method);
        call.setArguments(arguments);
        QDBusMessage reply = m_bus.call(call, QDBus::Block, int(m_budget->callTimeout.count()));
        if (m_budget->failed(reply) || reply.arguments().isEmpty())
            return std::nullopt;
        return reply;
    }
    std::optional<QVariant> property(const QString& interface, const QString& name) const
    {
        const std::optional<QDBusMessage> reply =
            ask(atSpiBus::propertiesInterface, QStringLiteral("Get"), {interface, name});
        if (!reply || reply->signature() != QStringLiteral("v"))
            return std::nullopt;
        return reply->arguments().constFirst().value<QDBusVariant>().variant();
    }
    std::optional<QString> textProperty(const QString& interface, const QString& name) const
    {
        const std::optional<QVariant> value = property(interface, name);
        if (!value || value->typeId() != QMetaType::QString)
            return std::nullopt;
        return value->toString();
    }
    bool hasProtocolState(int state) const
    {
        const std::optional<QDBusMessage> reply =
            ask(atSpiBus::accessibleInterface, QStringLiteral("GetState"));
        if (!reply || reply->signature() != QStringLiteral("au"))
            return false;
        const QList<uint> words = qdbus_cast<QList<uint>>(reply->arguments().constFirst());
        return state / 32 < words.size() && (words.at(state / 32) & (1u << (state % 32))) != 0;
    }

    AtSpiReference m_reference;
    QDBusConnection m_bus;
    std::shared_ptr<Budget> m_budget;
    double m_ratio;
};

QString nextAccessibilityBusName()
{
    static std::atomic<int> count{0};
    return QStringLiteral("plumora-accessibility-tree-%1").arg(++count);
}

} // namespace

AtSpiAccessibilityTree::AtSpiAccessibilityTree(QDBusConnection sessionBus, double devicePixelRatio,
                                               int callTimeoutMilliseconds)
    : m_bus(std::move(sessionBus)), m_accessibilityBusName(nextAccessibilityBusName()),
      m_budget(std::make_shared<Budget>()), m_ratio(devicePixelRatio > 0 ? devicePixelRatio : 1.0),
      m_callTimeout(callTimeoutMilliseconds)
{
    m_budget->callTimeout = std::chrono::milliseconds(m_callTimeout);
    static const bool registered = [] {
        qDBusRegisterMetaType<AtSpiMatchRule>();
        return true;
    }();
    Q_UNUSED(registered);
}

AtSpiAccessibilityTree::~AtSpiAccessibilityTree()
{
    QDBusConnection::disconnectFromBus(m_accessibilityBusName);
}

bool AtSpiAccessibilityTree::isEnabled()
{
    // The accessibility bus's own switch; programs expose their trees only while it is on.
    if (!m_bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    // Asking must not start the accessibility bus: only the user's fix does that.
    get.setAutoStartService(false);
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, m_callTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const bool enabled = reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
    return enabled && connectAccessibilityBus();
}

bool AtSpiAccessibilityTree::connectAccessibilityBus()
{
    // A bus that went away (its launcher restarted) is looked up afresh.
    if (m_accessibilityBus.isConnected())
        return true;
    QDBusConnection::disconnectFromBus(m_accessibilityBusName);
    QString address = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
    if (address.isEmpty()) {
        QDBusMessage getAddress =
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        getAddress.setAutoStartService(false);
        const QDBusMessage reply = m_bus.call(getAddress, QDBus::Block, m_callTimeout);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QStringLiteral("s"))
            return false;
        address = reply.arguments().constFirst().toString();
    }
    m_accessibilityBus = QDBusConnection::connectToBus(address, m_accessibilityBusName);
    return m_accessibilityBus.isConnected();
}

AccessibleElementPtr AtSpiAccessibilityTree::application(std::int32_t processIdentifier)
{
    if (!m_accessibilityBus.isConnected() || processIdentifier <= 0)
        return nullptr;
    const AtSpiElement desktop(atSpiBus::desktopRoot, m_accessibilityBus, m_budget, m_ratio);
    for (AccessibleElementPtr& child : desktop.children()) {
        const auto* application = static_cast<const AtSpiElement*>(child.get());
        if (application->processIdentifier() == std::uint32_t(processIdentifier))
            return std::move(child);
    }
    return nullptr;
}

void AtSpiAccessibilityTree::beginWork(int budgetMilliseconds)
{
    // Elements of earlier work keep the old budget, which stays spent.
    m_budget = std::make_shared<Budget>();
    m_budget->callTimeout = std::chrono::milliseconds(m_callTimeout);
    if (budgetMilliseconds > 0)
        m_budget->deadline = SteadyClock::now() + std::chrono::milliseconds(budgetMilliseconds);
}

DesktopAccessibilityAccess::DesktopAccessibilityAccess(QDBusConnection sessionBus, double devicePixelRatio,
                                                       int workBudgetMilliseconds)
    : m_worker("plumora-atspi"), m_bus(std::move(sessionBus)), m_ratio(devicePixelRatio),
      m_budget(workBudgetMilliseconds)
{
}

DesktopAccessibilityAccess::~DesktopAccessibilityAccess()
{
    m_worker.runAndWait([this] { m_tree.reset(); });
}

AccessibilityTree& DesktopAccessibilityAccess::tree()
{
    if (!m_tree)
        m_tree = std::make_unique<AtSpiAccessibilityTree>(m_bus, m_ratio);
    return *m_tree;
}

QCoro::Task<> DesktopAccessibilityAccess::run(std::function<void(AccessibilityTree&)> work)
{
    // Named, not a temporary in the co_await: GCC 12 would destroy it twice.
    auto job = [this, work = std::move(work)] {
        AccessibilityTree& accessibility = tree();
        accessibility.beginWork(m_budget);
        work(accessibility);
    };
    co_await m_worker.run(std::move(job));
}

} // namespace plumora
