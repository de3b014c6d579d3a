#include "PlumoraPlatformKit/AtSpi/SimAccessibilityTree.h"

namespace plumora {

std::shared_ptr<SimAccessibleElement> SimAccessibleElement::make(AccessibleRole role,
                                                                 std::optional<QString> name)
{
    std::shared_ptr<SimAccessibleElement> element(new SimAccessibleElement(role));
    element->m_name = std::move(name);
    return element;
}

QString SimAccessibleElement::roleName() const
{
    if (m_roleName)
        return *m_roleName;
    switch (m_role) {
    case AccessibleRole::application:
        return QStringLiteral("application");
    case AccessibleRole::window:
        return QStringLiteral("frame");
    case AccessibleRole::webArea:
        return QStringLiteral("document web");
    case AccessibleRole::textField:
        return QStringLiteral("entry");
    case AccessibleRole::textArea:
        return QStringLiteral("text");
    case AccessibleRole::comboBox:
        return QStringLiteral("combo box");
    case AccessibleRole::button:
        return QStringLiteral("push button");
    case AccessibleRole::menuButton:
        return QStringLiteral("push button menu");
    case AccessibleRole::popUpButton:
        return QStringLiteral("combo box");
    case AccessibleRole::other:
        break;
    }
    return QStringLiteral("panel");
}

std::vector<AccessibleElementPtr> SimAccessibleElement::children() const
{
    ++m_childReads;
    return {m_children.begin(), m_children.end()};
}

AccessibleElementPtr SimAccessibleElement::shownWebDocument() const
{
    for (const std::shared_ptr<SimAccessibleElement>& child : m_children) {
        if (child->m_role == AccessibleRole::webArea && child->hasState(AccessibleState::showing))
            return child;
        if (AccessibleElementPtr below = child->shownWebDocument())
            return below;
    }
    return nullptr;
}

SimAccessibleElement& SimAccessibleElement::setRoleName(QString roleName)
{
    m_roleName = std::move(roleName);
    return *this;
}

SimAccessibleElement& SimAccessibleElement::setName(std::optional<QString> name)
{
    m_name = std::move(name);
    return *this;
}

SimAccessibleElement& SimAccessibleElement::setDescription(std::optional<QString> description)
{
    m_description = std::move(description);
    return *this;
}

SimAccessibleElement& SimAccessibleElement::setTextValue(std::optional<QString> value)
{
    m_textValue = std::move(value);
    return *this;
}

SimAccessibleElement& SimAccessibleElement::setDocumentAddress(std::optional<QString> address)
{
    m_documentAddress = std::move(address);
    return *this;
}

SimAccessibleElement& SimAccessibleElement::setExtents(std::optional<QRectF> extents)
{
    m_extents = extents;
    return *this;
}

SimAccessibleElement& SimAccessibleElement::setState(AccessibleState state, bool on)
{
    if (on)
        m_states.insert(int(state));
    else
        m_states.remove(int(state));
    return *this;
}

std::shared_ptr<SimAccessibleElement> SimAccessibleElement::add(std::shared_ptr<SimAccessibleElement> child)
{
    m_children.push_back(child);
    return child;
}

AccessibleElementPtr SimAccessibilityTree::application(std::int32_t processIdentifier)
{
    const auto found = m_applications.find(processIdentifier);
    return found == m_applications.end() ? nullptr : found->second;
}

std::shared_ptr<SimAccessibleElement> SimAccessibilityTree::addApplication(std::int32_t processIdentifier,
                                                                           const QString& name)
{
    auto& application = m_applications[processIdentifier];
    if (!application)
        application = SimAccessibleElement::make(AccessibleRole::application, name);
    return application;
}

void SimAccessibilityTree::removeApplication(std::int32_t processIdentifier)
{
    m_applications.erase(processIdentifier);
}

QCoro::Task<> SimAccessibilityAccess::run(std::function<void(AccessibilityTree&)> work)
{
    m_tree.beginWork(0);
    work(m_tree);
    co_return;
}

} // namespace plumora
