#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace plumora {

// How a browser tab's title or address was obtained.
enum class BrowserTabMetadataSource {
    focusedWindowTitle,
    scriptedActiveTab,
    accessibilityWindowTitle,
    browserUIAdapter,
    windowServerTitle,
};

PLUMORA_JSON_TEXT_ENUM(BrowserTabMetadataSource,
                       {BrowserTabMetadataSource::focusedWindowTitle, "focusedWindowTitle"},
                       {BrowserTabMetadataSource::scriptedActiveTab, "scriptedActiveTab"},
                       {BrowserTabMetadataSource::accessibilityWindowTitle, "accessibilityWindowTitle"},
                       {BrowserTabMetadataSource::browserUIAdapter, "browserUIAdapter"},
                       {BrowserTabMetadataSource::windowServerTitle, "windowServerTitle"})

namespace BrowserTabMetadataSources {
QString debugLabel(BrowserTabMetadataSource source);
} // namespace BrowserTabMetadataSources

// One browser tab as read for one capture. `id` names this record, not the browser's tab.
struct BrowserTabSnapshot
{
    QUuid id;
    QString browserName;
    QString title;
    // The address as read, unparsed.
    std::optional<QString> urlString;
    std::optional<BrowserTabMetadataSource> titleSource;
    std::optional<BrowserTabMetadataSource> urlSource;
    bool isActive = false;

    bool operator==(const BrowserTabSnapshot&) const = default;
    static constexpr auto jsonFields()
    {
        using R = BrowserTabSnapshot;
        return std::tuple{record::field("id", &R::id),
                          record::field("browserName", &R::browserName),
                          record::field("title", &R::title),
                          record::field("urlString", &R::urlString),
                          record::field("titleSource", &R::titleSource),
                          record::field("urlSource", &R::urlSource),
                          record::field("isActive", &R::isActive)};
    }
};

// A rectangle in screen points, kept exactly as given (a negative size stays negative).
// Declared outside ContextSnapshot: as a nested type with member initialisers, some compilers
// judge it not default-constructible while the enclosing type is incomplete, and the JSON
// readers then reject it.
struct ContextScreenRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static ContextScreenRect fromRect(const QRectF& rect)
    {
        return {rect.x(), rect.y(), rect.width(), rect.height()};
    }
    QRectF toRectF() const { return QRectF(x, y, width, height); }

    // Exact comparison: a rectangle holding NaN is not equal to itself.
    bool operator==(const ContextScreenRect&) const = default;
    static constexpr auto jsonFields()
    {
        using R = ContextScreenRect;
        return std::tuple{record::field("x", &R::x), record::field("y", &R::y),
                          record::field("width", &R::width), record::field("height", &R::height)};
    }
};

// What the user is doing at one moment: the frontmost application, its focused window and the
// browser tabs that could be read.
struct ContextSnapshot
{
    using ScreenRect = ContextScreenRect;

    QDateTime capturedAt;
    QString frontmostApplicationName;
    // The platform's identity of the application (the desktop-file id on Linux).
    std::optional<QString> frontmostBundleIdentifier;
    std::optional<QString> frontmostWindowTitle;
    // In the platform's global screen coordinates.
    std::optional<ScreenRect> frontmostWindowFrame;
    // In the provider's order; may be empty.
    std::vector<BrowserTabSnapshot> browserTabs;

    bool operator==(const ContextSnapshot&) const = default;
    static constexpr auto jsonFields()
    {
        using R = ContextSnapshot;
        return std::tuple{record::field("capturedAt", &R::capturedAt),
                          record::field("frontmostApplicationName", &R::frontmostApplicationName),
                          record::field("frontmostBundleIdentifier", &R::frontmostBundleIdentifier),
                          record::field("frontmostWindowTitle", &R::frontmostWindowTitle),
                          record::field("frontmostWindowFrame", &R::frontmostWindowFrame),
                          record::field("browserTabs", &R::browserTabs)};
    }
};

// A reminder the companion may hold to bring up later.
struct ReminderItem
{
    QUuid id;
    QString title;
    std::optional<QString> note;
    QDateTime dueAt;

    bool operator==(const ReminderItem&) const = default;
    static constexpr auto jsonFields()
    {
        using R = ReminderItem;
        return std::tuple{record::field("id", &R::id), record::field("title", &R::title),
                          record::field("note", &R::note), record::field("dueAt", &R::dueAt)};
    }
};

// The source of fresh context snapshots.
class ContextSnapshotProviding
{
public:
    virtual ~ContextSnapshotProviding() = default;
    // Never fails.
    virtual QCoro::Task<ContextSnapshot> captureSnapshot() = 0;
};

PLUMORA_JSON_RECORD_EXTERN(BrowserTabSnapshot);
PLUMORA_JSON_RECORD_EXTERN(ContextScreenRect);
PLUMORA_JSON_RECORD_EXTERN(ContextSnapshot);
PLUMORA_JSON_RECORD_EXTERN(ReminderItem);

} // namespace plumora
