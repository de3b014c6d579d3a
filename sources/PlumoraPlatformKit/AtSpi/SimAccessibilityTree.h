#pragma once

#include "PlumoraPlatformKit/AtSpi/AccessibilityTree.h"

#include <QSet>

#include <map>

namespace plumora {

// An element a test builds: every read answers the field as set.
class SimAccessibleElement final : public AccessibleElement,
                                   public std::enable_shared_from_this<SimAccessibleElement>
{
public:
    static std::shared_ptr<SimAccessibleElement> make(AccessibleRole role,
                                                      std::optional<QString> name = std::nullopt);

    AccessibleRole role() const override { return m_role; }
    QString roleName() const override;
    std::optional<QString> name() const override { return m_name; }
    std::optional<QString> description() const override { return m_description; }
    std::optional<QString> textValue() const override { return m_textValue; }
    std::optional<QString> documentAddress() const override { return m_documentAddress; }
    std::optional<QRectF> extents() const override { return m_extents; }
    bool hasState(AccessibleState state) const override { return m_states.contains(int(state)); }
    std::vector<AccessibleElementPtr> children() const override;
    AccessibleElementPtr shownWebDocument() const override;
    bool isSameAs(const AccessibleElement& other) const override { return &other == this; }

    SimAccessibleElement& setRoleName(QString roleName);
    SimAccessibleElement& setName(std::optional<QString> name);
    SimAccessibleElement& setDescription(std::optional<QString> description);
    SimAccessibleElement& setTextValue(std::optional<QString> value);
    SimAccessibleElement& setDocumentAddress(std::optional<QString> address);
    SimAccessibleElement& setExtents(std::optional<QRectF> extents);
    SimAccessibleElement& setState(AccessibleState state, bool on = true);
    // Appends `child`; the same element may be listed under several parents.
    std::shared_ptr<SimAccessibleElement> add(std::shared_ptr<SimAccessibleElement> child);

    // How many times children() was read: the cost of a walk.
    int childReads() const { return m_childReads; }

private:
    explicit SimAccessibleElement(AccessibleRole role) : m_role(role) {}

    AccessibleRole m_role;
    std::optional<QString> m_roleName;
    std::optional<QString> m_name;
    std::optional<QString> m_description;
    std::optional<QString> m_textValue;
    std::optional<QString> m_documentAddress;
    std::optional<QRectF> m_extents;
    QSet<int> m_states;
    std::vector<std::shared_ptr<SimAccessibleElement>> m_children;
    mutable int m_childReads = 0;
};

// Applications' trees as a test sets them up.
class SimAccessibilityTree final : public AccessibilityTree
{
public:
    bool isEnabled() override { return m_enabled; }
    AccessibleElementPtr application(std::int32_t processIdentifier) override;

    void setEnabled(bool enabled) { m_enabled = enabled; }
    // The application element of the process, made on first use.
    std::shared_ptr<SimAccessibleElement> addApplication(std::int32_t processIdentifier, const QString& name);
    void removeApplication(std::int32_t processIdentifier);

private:
    bool m_enabled = true;
    std::map<std::int32_t, std::shared_ptr<SimAccessibleElement>> m_applications;
};

// The Sim's access: its tree answers from memory, so work runs at once.
class SimAccessibilityAccess final : public AccessibilityAccess
{
public:
    QCoro::Task<> run(std::function<void(AccessibilityTree&)> work) override;
    SimAccessibilityTree& tree() { return m_tree; }

private:
    SimAccessibilityTree m_tree;
};

} // namespace plumora
