#pragma once

#include <QRectF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

// The roles the program tells apart; everything else is `other`.
enum class AccessibleRole {
    application,
    window,
    webArea,
    textField,
    textArea,
    comboBox,
    button,
    menuButton,
    popUpButton,
    other,
};

// `showing`: on screen now; a browser keeps the documents of its other tabs in the tree, hidden.
enum class AccessibleState { active, focused, showing };

class AccessibleElement;
using AccessibleElementPtr = std::shared_ptr<const AccessibleElement>;

// One element of another program's accessibility tree. Every read asks that program, may take
// time and may fail; a failed read answers nothing. Used only on the thread that made it.
class AccessibleElement
{
public:
    virtual ~AccessibleElement() = default;

    virtual AccessibleRole role() const = 0;
    // The role as the program reports it ("push button").
    virtual QString roleName() const = 0;
    virtual std::optional<QString> name() const = 0;
    virtual std::optional<QString> description() const = 0;
    // The text an editable field holds.
    virtual std::optional<QString> textValue() const = 0;
    // The address of the document the element belongs to, where it has one: the Document
    // interface's "DocURL" (Firefox) or "URI" (Chromium).
    virtual std::optional<QString> documentAddress() const = 0;
    // In Qt's global coordinates.
    virtual std::optional<QRectF> extents() const = 0;
    virtual bool hasState(AccessibleState state) const = 0;
    virtual std::vector<AccessibleElementPtr> children() const = 0;
    // The first web document on screen below this element, in the tree's order (a frame inside
    // a page comes after the page). The program searches its own tree, in one call: a walk
    // would ask it for every element in turn. Null when there is none.
    virtual AccessibleElementPtr shownWebDocument() const = 0;
    virtual bool isSameAs(const AccessibleElement& other) const = 0;
};

// Other programs' accessibility trees: the one way the program reads them. Lives on one
// thread (on the desktop, the accessibility worker).
class AccessibilityTree
{
public:
    virtual ~AccessibilityTree() = default;

    // The accessibility bus answers and accessibility is switched on.
    virtual bool isEnabled() = 0;
    // The application element of a process, or null.
    virtual AccessibleElementPtr application(std::int32_t processIdentifier) = 0;
    // Starts one piece of work (a capture, a scan): its reads together may take at most
    // `budgetMilliseconds`, and once a program fails to answer in time, the rest of the work
    // reads nothing more from it.
    virtual void beginWork(int budgetMilliseconds) { Q_UNUSED(budgetMilliseconds); }
};

// The one way to the accessibility tree: work runs on the tree's own thread, one piece at a
// time, and the caller resumes on its thread afterwards. Never blocks the caller on another
// program.
class AccessibilityAccess
{
public:
    virtual ~AccessibilityAccess() = default;
    virtual QCoro::Task<> run(std::function<void(AccessibilityTree&)> work) = 0;
};

// Runs the work at once on the caller's thread: for trees that answer from memory.
class InlineAccessibilityAccess final : public AccessibilityAccess
{
public:
    explicit InlineAccessibilityAccess(AccessibilityTree& tree) : m_tree(tree) {}
    QCoro::Task<> run(std::function<void(AccessibilityTree&)> work) override;

private:
    AccessibilityTree& m_tree;
};

namespace AccessibleElements {

// The application's windows, in its order.
std::vector<AccessibleElementPtr> windows(const AccessibleElement& application);
// The application's active window, or null.
AccessibleElementPtr focusedWindow(const AccessibleElement& application);
// Breadth first from `root` (depth 0), each element once; children are read only down to
// `maxExpandedDepth`, and at most `limit` elements are collected.
std::vector<AccessibleElementPtr> boundedDescendants(const AccessibleElementPtr& root, std::size_t limit,
                                                     int maxExpandedDepth, bool skipDuplicates);
// The element holding the keyboard focus within `window`, or null.
AccessibleElementPtr focusedElement(const AccessibleElementPtr& window, std::size_t limit = 700);

} // namespace AccessibleElements

} // namespace plumora
