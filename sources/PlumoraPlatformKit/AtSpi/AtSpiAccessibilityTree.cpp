#include "PlumoraPlatformKit/AtSpi/AtSpiAccessibilityTree.h"

#include "PlumoraPlatformKit/Logging.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <chrono>

// GLib names a struct member `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <atspi/atspi.h>
#pragma pop_macro("signals")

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
    // Reads the error of a call. libatspi does not tell a time-out from other errors, but a
    // failed call that took about the whole time-out is one, and a program that did not answer
    // in time is asked nothing more.
    bool failed(GError* error)
    {
        if (!error)
            return false;
        if (SteadyClock::now() - callStarted >= callTimeout * 4 / 5)
            unresponsive = true;
        g_error_free(error);
        return true;
    }
};

namespace {

template <typename T> struct GObjectReference
{
    T* object = nullptr;
    explicit GObjectReference(T* value) : object(value) {}
    ~GObjectReference()
    {
        if (object)
            g_object_unref(object);
    }
    GObjectReference(const GObjectReference&) = delete;
    GObjectReference& operator=(const GObjectReference&) = delete;
    explicit operator bool() const { return object != nullptr; }
};

std::optional<QString> takeText(gchar* text)
{
    if (!text)
        return std::nullopt;
    QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

class AtSpiElement final : public AccessibleElement
{
public:
    using Budget = AtSpiAccessibilityTree::Budget;

    AtSpiElement(AtspiAccessible* accessible, std::shared_ptr<Budget> budget, double ratio)
        : m_accessible(accessible), m_budget(std::move(budget)), m_ratio(ratio)
    {
    }
    ~AtSpiElement() override { g_object_unref(m_accessible); }

    AccessibleRole role() const override
    {
        if (!m_budget->allows())
            return AccessibleRole::other;
        GError* error = nullptr;
        const AtspiRole role = atspi_accessible_get_role(m_accessible, &error);
        if (m_budget->failed(error))
            return AccessibleRole::other;
        switch (role) {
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
            return hasStateUnchecked(ATSPI_STATE_EDITABLE) ? AccessibleRole::comboBox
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
        if (!m_budget->allows())
            return {};
        GError* error = nullptr;
        gchar* name = atspi_accessible_get_role_name(m_accessible, &error);
        if (m_budget->failed(error))
            return {};
        return takeText(name).value_or(QString());
    }
    std::optional<QString> name() const override
    {
        if (!m_budget->allows())
            return std::nullopt;
        GError* error = nullptr;
        gchar* name = atspi_accessible_get_name(m_accessible, &error);
        if (m_budget->failed(error))
            return std::nullopt;
        return takeText(name);
    }
    std::optional<QString> description() const override
    {
        if (!m_budget->allows())
            return std::nullopt;
        GError* error = nullptr;
        gchar* text = atspi_accessible_get_description(m_accessible, &error);
        if (m_budget->failed(error))
            return std::nullopt;
        return takeText(text);
    }
    std::optional<QString> textValue() const override
    {
        if (!m_budget->allows())
            return std::nullopt;
        GObjectReference<AtspiText> text(atspi_accessible_get_text_iface(m_accessible));
        if (!text)
            return std::nullopt;
        GError* error = nullptr;
        const gint count = atspi_text_get_character_count(text.object, &error);
        if (m_budget->failed(error) || count < 0)
            return std::nullopt;
        gchar* value = atspi_text_get_text(text.object, 0, count, &error);
        if (m_budget->failed(error))
            return std::nullopt;
        return takeText(value);
    }
    std::optional<QString> documentAddress() const override
    {
        if (!m_budget->allows())
            return std::nullopt;
        GObjectReference<AtspiDocument> document(atspi_accessible_get_document_iface(m_accessible));
        if (!document)
            return std::nullopt;
        for (const char* attribute : {"DocURL", "URI"}) {
            GError* error = nullptr;
            gchar* value = atspi_document_get_document_attribute_value(document.object,
                                                                       const_cast<gchar*>(attribute), &error);
            if (m_budget->failed(error))
                return std::nullopt;
            if (auto address = takeText(value); address && !address->isEmpty())
                return address;
        }
        return std::nullopt;
    }
    std::optional<QRectF> extents() const override
    {
        if (!m_budget->allows())
            return std::nullopt;
        GObjectReference<AtspiComponent> component(atspi_accessible_get_component_iface(m_accessible));
        if (!component)
            return std::nullopt;
        GError* error = nullptr;
        AtspiRect* rect = atspi_component_get_extents(component.object, ATSPI_COORD_TYPE_SCREEN, &error);
        if (m_budget->failed(error) || !rect)
            return std::nullopt;
        const QRectF result(rect->x / m_ratio, rect->y / m_ratio, rect->width / m_ratio,
                            rect->height / m_ratio);
        g_free(rect);
        return result;
    }
    bool hasState(AccessibleState state) const override
    {
        if (!m_budget->allows())
            return false;
        return hasStateUnchecked(state == AccessibleState::active ? ATSPI_STATE_ACTIVE : ATSPI_STATE_FOCUSED);
    }
    std::vector<AccessibleElementPtr> children() const override
    {
        std::vector<AccessibleElementPtr> result;
        if (!m_budget->allows())
            return result;
        GError* error = nullptr;
        const gint count = atspi_accessible_get_child_count(m_accessible, &error);
        if (m_budget->failed(error))
            return result;
        for (gint index = 0; index < count && m_budget->allows(); ++index) {
            AtspiAccessible* child = atspi_accessible_get_child_at_index(m_accessible, index, &error);
            if (m_budget->failed(error))
                break;
            if (child)
                result.push_back(std::make_shared<AtSpiElement>(child, m_budget, m_ratio));
        }
        return result;
    }
    AccessibleElementPtr shownWebDocument() const override
    {
        if (!m_budget->allows())
            return nullptr;
        GObjectReference<AtspiCollection> collection(atspi_accessible_get_collection_iface(m_accessible));
        if (!collection)
            return nullptr;
        GArray* roles = g_array_new(FALSE, FALSE, sizeof(gint));
        const gint webDocument = ATSPI_ROLE_DOCUMENT_WEB;
        g_array_append_val(roles, webDocument);
        GArray* stateTypes = g_array_new(FALSE, FALSE, sizeof(gint));
        const gint showing = ATSPI_STATE_SHOWING;
        g_array_append_val(stateTypes, showing);
        GObjectReference<AtspiStateSet> states(atspi_state_set_new(stateTypes));
        g_array_free(stateTypes, TRUE);
        GObjectReference<AtspiMatchRule> rule(atspi_match_rule_new(
            states.object, ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, roles,
            ATSPI_Collection_MATCH_ANY, nullptr, ATSPI_Collection_MATCH_ALL, FALSE));
        g_array_free(roles, TRUE);
        GError* error = nullptr;
        GArray* matches = atspi_collection_get_matches(
            collection.object, rule.object, ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE, &error);
        if (m_budget->failed(error) || !matches)
            return nullptr;
        AccessibleElementPtr first;
        for (guint index = 0; index < matches->len; ++index) {
            auto* match = g_array_index(matches, AtspiAccessible*, index);
            if (!first && match)
                first = std::make_shared<AtSpiElement>(match, m_budget, m_ratio); // takes the reference
            else if (match)
                g_object_unref(match);
        }
        g_array_free(matches, TRUE);
        return first;
    }
    bool isSameAs(const AccessibleElement& other) const override
    {
        // libatspi keeps one object per remote element.
        const auto* element = dynamic_cast<const AtSpiElement*>(&other);
        return element && element->m_accessible == m_accessible;
    }

    AtspiAccessible* accessible() const { return m_accessible; }

private:
    bool hasStateUnchecked(AtspiStateType state) const
    {
        GObjectReference<AtspiStateSet> states(atspi_accessible_get_state_set(m_accessible));
        return states && atspi_state_set_contains(states.object, state);
    }

    AtspiAccessible* m_accessible;
    std::shared_ptr<Budget> m_budget;
    double m_ratio;
};

} // namespace

AtSpiAccessibilityTree::AtSpiAccessibilityTree(QDBusConnection sessionBus, double devicePixelRatio,
                                               int callTimeoutMilliseconds)
    : m_bus(std::move(sessionBus)), m_budget(std::make_shared<Budget>()),
      m_ratio(devicePixelRatio > 0 ? devicePixelRatio : 1.0), m_callTimeout(callTimeoutMilliseconds)
{
    m_budget->callTimeout = std::chrono::milliseconds(m_callTimeout);
}

AtSpiAccessibilityTree::~AtSpiAccessibilityTree()
{
    if (m_initialised)
        atspi_exit();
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
    if (enabled && !m_initialised) {
        // Only now: without a bus, libatspi complains on every call.
        m_initialised = atspi_init() <= 1;
        atspi_set_timeout(m_callTimeout, m_callTimeout * 4);
    }
    return enabled && m_initialised;
}

AccessibleElementPtr AtSpiAccessibilityTree::application(std::int32_t processIdentifier)
{
    if (!m_initialised || !m_budget->allows() || processIdentifier <= 0)
        return nullptr;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop)
        return nullptr;
    const auto desktopElement = std::make_shared<AtSpiElement>(desktop, m_budget, m_ratio);
    for (const AccessibleElementPtr& child : desktopElement->children()) {
        const auto* application = static_cast<const AtSpiElement*>(child.get());
        GError* error = nullptr;
        const guint pid = atspi_accessible_get_process_id(application->accessible(), &error);
        if (m_budget->failed(error))
            continue;
        if (pid == guint(processIdentifier))
            return child;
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
