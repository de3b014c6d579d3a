#include "PlumoraPlatformKit/AtSpi/AccessibilityTree.h"

#include <algorithm>
#include <deque>

namespace plumora {

QCoro::Task<> InlineAccessibilityAccess::run(std::function<void(AccessibilityTree&)> work)
{
    m_tree.beginWork(0);
    work(m_tree);
    co_return;
}

} // namespace plumora

namespace plumora::AccessibleElements {

std::vector<AccessibleElementPtr> windows(const AccessibleElement& application)
{
    std::vector<AccessibleElementPtr> result;
    for (AccessibleElementPtr& child : application.children()) {
        if (child && child->role() == AccessibleRole::window)
            result.push_back(std::move(child));
    }
    return result;
}

AccessibleElementPtr focusedWindow(const AccessibleElement& application)
{
    for (AccessibleElementPtr& window : windows(application)) {
        if (window->hasState(AccessibleState::active))
            return std::move(window);
    }
    return nullptr;
}

std::vector<AccessibleElementPtr> boundedDescendants(const AccessibleElementPtr& root, std::size_t limit,
                                                     int maxExpandedDepth, bool skipDuplicates)
{
    std::vector<AccessibleElementPtr> collected;
    if (!root)
        return collected;
    std::deque<std::pair<AccessibleElementPtr, int>> queue{{root, 0}};
    const auto contains = [](const auto& range, const AccessibleElement& element, auto project) {
        return std::any_of(range.begin(), range.end(),
                           [&](const auto& entry) { return project(entry)->isSameAs(element); });
    };
    const auto self = [](const AccessibleElementPtr& entry) { return entry.get(); };
    const auto first = [](const std::pair<AccessibleElementPtr, int>& entry) { return entry.first.get(); };
    while (!queue.empty() && collected.size() < limit) {
        auto [element, depth] = std::move(queue.front());
        queue.pop_front();
        if (!skipDuplicates || !contains(collected, *element, self))
            collected.push_back(element);
        if (depth > maxExpandedDepth)
            continue;
        for (AccessibleElementPtr& child : element->children()) {
            if (!child)
                continue;
            if (skipDuplicates && (contains(collected, *child, self) || contains(queue, *child, first)))
                continue;
            queue.emplace_back(std::move(child), depth + 1);
        }
    }
    return collected;
}

AccessibleElementPtr focusedElement(const AccessibleElementPtr& window, std::size_t limit)
{
    for (AccessibleElementPtr& element : boundedDescendants(window, limit, 15, false)) {
        if (element->hasState(AccessibleState::focused))
            return std::move(element);
    }
    return nullptr;
}

} // namespace plumora::AccessibleElements
