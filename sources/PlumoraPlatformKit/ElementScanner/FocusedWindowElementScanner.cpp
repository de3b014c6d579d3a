#include "PlumoraPlatformKit/ElementScanner/FocusedWindowElementScanner.h"

namespace plumora::FocusedWindowElementScanner {

namespace {

bool isButton(AccessibleRole role)
{
    return role == AccessibleRole::button || role == AccessibleRole::menuButton ||
           role == AccessibleRole::popUpButton;
}

bool isText(AccessibleRole role)
{
    return role == AccessibleRole::textField || role == AccessibleRole::textArea ||
           role == AccessibleRole::comboBox;
}

std::optional<QRectF> usableExtents(const AccessibleElement& element)
{
    const std::optional<QRectF> extents = element.extents();
    if (!extents || extents->width() <= 0 || extents->height() <= 0)
        return std::nullopt;
    return extents;
}

} // namespace

std::vector<PerchableElement> perchableElements(AccessibilityTree& tree, std::int32_t processIdentifier)
{
    std::vector<PerchableElement> result;
    if (!tree.isEnabled())
        return result;
    const AccessibleElementPtr application = tree.application(processIdentifier);
    if (!application)
        return result;
    const AccessibleElementPtr window = AccessibleElements::focusedWindow(*application);
    if (!window)
        return result;

    const std::vector<AccessibleElementPtr> elements =
        AccessibleElements::boundedDescendants(window, visitLimit, expandedDepth, false);
    std::vector<PerchableElement> buttons;
    std::optional<PerchableElement> textField;
    for (const AccessibleElementPtr& element : elements) {
        const AccessibleRole role = element->role();
        if (isButton(role)) {
            const std::optional<QRectF> rect = usableExtents(*element);
            if (!rect || rect->width() < 22 || rect->width() > 360 || rect->height() < 14 ||
                rect->height() > 200)
                continue;
            std::optional<QString> title = element->name();
            if (!title)
                title = element->description();
            buttons.push_back({PerchableElement::Kind::button, element->roleName(), title, *rect});
        } else if (!textField && isText(role) && element->hasState(AccessibleState::focused)) {
            const std::optional<QRectF> rect = usableExtents(*element);
            if (rect && rect->width() >= 80 && rect->width() <= 1600 && rect->height() <= 400)
                textField = PerchableElement{PerchableElement::Kind::textField, element->roleName(),
                                             element->name(), *rect};
        }
    }
    if (textField)
        result.push_back(*textField);
    result.insert(result.end(), buttons.begin(), buttons.end());
    return result;
}

QCoro::Task<std::vector<PerchableElement>> scan(AccessibilityAccess& access, std::int32_t processIdentifier)
{
    std::vector<PerchableElement> elements;
    std::function<void(AccessibilityTree&)> work = [&elements, processIdentifier](AccessibilityTree& tree) {
        elements = perchableElements(tree, processIdentifier);
    };
    co_await access.run(std::move(work));
    co_return elements;
}

void enableWebAccessibility(std::int32_t) {}

} // namespace plumora::FocusedWindowElementScanner
