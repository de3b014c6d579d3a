#include "PlumoraApp/Desktop/Locomotion/SpatialCatalogSummary.h"

#include <QStringList>

#include <algorithm>

namespace plumora::SpatialCatalogSummary {

namespace {

QString summaryTitle(const std::optional<QString>& title)
{
    if (!title || title->isEmpty())
        return QStringLiteral("(untitled)");
    if (title->size() > titleLimit)
        return title->left(titleLimit) + QChar(0x2026);
    return *title;
}

QString summaryEntry(const WindowSnapTarget& target)
{
    const auto& rect = target.screenRect;
    return QStringLiteral("%1 %2 \"%3\" %4x%5@%6,%7 rel=%8")
        .arg(target.isFrontmost ? QStringLiteral("*") : QStringLiteral(" "),
             target.ownerApplicationName.value_or(QStringLiteral("?")), summaryTitle(target.ownerWindowTitle))
        .arg(rect.width, 0, 'f', 0)
        .arg(rect.height, 0, 'f', 0)
        .arg(rect.x, 0, 'f', 0)
        .arg(rect.y, 0, 'f', 0)
        .arg(target.relevance, 0, 'f', 2);
}

} // namespace

QString summarize(const std::vector<WindowSnapTarget>& targets)
{
    if (targets.empty())
        return QStringLiteral("<empty>");
    std::vector<WindowSnapTarget> sorted = targets;
    std::stable_sort(sorted.begin(), sorted.end(), [](const WindowSnapTarget& a, const WindowSnapTarget& b) {
        if (a.relevance != b.relevance)
            return a.relevance > b.relevance;
        return a.ownerApplicationName.value_or(QString()) < b.ownerApplicationName.value_or(QString());
    });
    QStringList entries;
    const auto shown = std::min<std::size_t>(sorted.size(), listedTargets);
    for (std::size_t index = 0; index < shown; ++index)
        entries << summaryEntry(sorted[index]);
    QString text = entries.join(QStringLiteral(" | "));
    if (sorted.size() > shown)
        text += QStringLiteral(" (+%1 more)").arg(sorted.size() - shown);
    return text;
}

QString summarize(const std::vector<WalkablePlatform>& platforms)
{
    if (platforms.empty())
        return QStringLiteral("<empty>");
    QStringList entries;
    for (const auto& platform : platforms) {
        entries << QStringLiteral("%1 h=%2 [%3-%4]")
                       .arg(QStringLiteral("win:") + platform.id)
                       .arg(platform.height, 0, 'f', 0)
                       .arg(platform.leadingEdgeProgress, 0, 'f', 2)
                       .arg(platform.trailingEdgeProgress, 0, 'f', 2);
    }
    return entries.join(QStringLiteral(" | "));
}

} // namespace plumora::SpatialCatalogSummary
