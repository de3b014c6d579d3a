#include "PlumoraPlatformKit/WindowCatalog/WindowSnapTargetLayout.h"

#include <algorithm>
#include <cmath>

namespace plumora::WindowSnapTargetLayout {

bool qualifies(const WindowListEntry& window, std::int32_t ownProcessIdentifier)
{
    if (!window.isOrdinary || window.windowID == 0)
        return false;
    if (window.ownerProcessID <= 0 || window.ownerProcessID == ownProcessIdentifier)
        return false;
    if (window.frame.width() < minimumWindowWidth || window.frame.height() < minimumWindowHeight)
        return false;
    return window.opacity >= minimumOpacity;
}

std::vector<Stretch> subtractRange(const std::vector<Stretch>& stretches, Stretch cut)
{
    const auto [a, b] = cut;
    if (!(a < b))
        return stretches;
    std::vector<Stretch> result;
    for (const auto& [lo, hi] : stretches) {
        if (a >= hi || b <= lo) {
            result.emplace_back(lo, hi);
        } else if (a > lo) {
            result.emplace_back(lo, a);
            if (b < hi)
                result.emplace_back(b, hi);
        } else if (b < hi) {
            result.emplace_back(b, hi);
        }
    }
    return result;
}

double relevance(std::int32_t owner, std::optional<std::int32_t> frontmost,
                 const std::map<std::int32_t, QDateTime>& recentForeground, const QDateTime& now)
{
    if (frontmost && *frontmost == owner)
        return frontmostRelevance;
    const auto seen = recentForeground.find(owner);
    if (seen == recentForeground.end())
        return baseRelevance;
    const double age = double(seen->second.msecsTo(now)) / 1000.0;
    return baseRelevance + recencyBonus * std::max(0.0, 1.0 - age / recencySeconds);
}

std::vector<WindowSnapTarget> enumerateTargets(const std::vector<WindowListEntry>& frontToBack,
                                               std::int32_t ownProcessIdentifier,
                                               std::optional<std::int32_t> frontmost,
                                               const std::map<std::int32_t, QDateTime>& recentForeground,
                                               const QDateTime& now)
{
    std::vector<const WindowListEntry*> parsed;
    for (const WindowListEntry& window : frontToBack) {
        if (qualifies(window, ownProcessIdentifier))
            parsed.push_back(&window);
    }
    std::vector<WindowSnapTarget> targets;
    for (std::size_t index = 0; index < parsed.size(); ++index) {
        const WindowListEntry& window = *parsed[index];
        const double top = window.frame.top();
        std::vector<Stretch> visible{{window.frame.left(), window.frame.left() + window.frame.width()}};
        for (std::size_t front = 0; front < index && !visible.empty(); ++front) {
            const QRectF& cover = parsed[front]->frame;
            if (cover.top() <= top && cover.top() + cover.height() > top)
                visible = subtractRange(visible, {cover.left(), cover.left() + cover.width()});
        }
        std::erase_if(visible,
                      [](const Stretch& stretch) { return stretch.second - stretch.first < minimumStretch; });
        const bool isFrontmost = frontmost && *frontmost == window.ownerProcessID;
        const double score = relevance(window.ownerProcessID, frontmost, recentForeground, now);
        const QString baseID = QStringLiteral("win:%1:%2").arg(window.windowID).arg(window.ownerProcessID);
        for (std::size_t k = 0; k < visible.size(); ++k) {
            const auto [lo, hi] = visible[k];
            WindowSnapTarget target;
            target.id = visible.size() > 1 ? baseID + QStringLiteral(":s%1").arg(k) : baseID;
            target.screenRect = ContextScreenRect{lo, top, hi - lo, window.frame.height()};
            target.kind = WindowSnapTarget::Kind::windowTopEdge;
            target.windowID = window.windowID;
            target.ownerProcessID = window.ownerProcessID;
            if (!window.ownerBundleIdentifier.isEmpty())
                target.ownerBundleIdentifier = window.ownerBundleIdentifier;
            if (!window.ownerApplicationName.isEmpty())
                target.ownerApplicationName = window.ownerApplicationName;
            if (!window.title.isEmpty())
                target.ownerWindowTitle = window.title;
            target.relevance = score;
            target.isFrontmost = isFrontmost;
            target.capturedAt = now;
            targets.push_back(std::move(target));
        }
    }
    return targets;
}

std::vector<WindowSnapTargetChange> changes(const std::map<QString, WindowSnapTarget>& current,
                                            const std::map<QString, WindowSnapTarget>& next)
{
    std::vector<WindowSnapTargetChange> result;
    for (const auto& [id, target] : next) {
        const auto found = current.find(id);
        if (found == current.end())
            result.push_back(WindowSnapTargetChange::added(target));
        else if (!target.isEffectivelyEqual(found->second))
            result.push_back(WindowSnapTargetChange::updated(target));
    }
    for (const auto& [id, target] : current) {
        if (!next.contains(id))
            result.push_back(WindowSnapTargetChange::removed(id));
    }
    return result;
}

std::uint64_t rectangleHash(const std::vector<WindowSnapTarget>& targets)
{
    constexpr std::uint64_t prime = 1099511628211ULL;
    std::uint64_t hash = 0;
    for (const WindowSnapTarget& target : targets) {
        for (const double value :
             {target.screenRect.x, target.screenRect.y, target.screenRect.width, target.screenRect.height})
            hash = (hash ^ std::uint64_t(std::llround(value))) * prime;
    }
    return hash;
}

} // namespace plumora::WindowSnapTargetLayout
