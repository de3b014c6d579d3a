#pragma once

#include "PlumoraAppSupport/Json.h"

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
std::optional<BrowserTabMetadataSource> fromRawValue(const QString& text);
QString rawValue(BrowserTabMetadataSource source);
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
};

// What the user is doing at one moment: the frontmost application, its focused window and the
// browser tabs that could be read.
struct ContextSnapshot
{
    // A rectangle in screen points, kept exactly as given (a negative size stays negative).
    struct ScreenRect
    {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;

        static ScreenRect fromRect(const QRectF& rect)
        {
            return {rect.x(), rect.y(), rect.width(), rect.height()};
        }
        QRectF toRectF() const { return QRectF(x, y, width, height); }

        // Exact comparison: a rectangle holding NaN is not equal to itself.
        bool operator==(const ScreenRect&) const = default;
    };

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
};

// A reminder the companion may hold to bring up later.
struct ReminderItem
{
    QUuid id;
    QString title;
    std::optional<QString> note;
    QDateTime dueAt;

    bool operator==(const ReminderItem&) const = default;
};

// The source of fresh context snapshots.
class ContextSnapshotProviding
{
public:
    virtual ~ContextSnapshotProviding() = default;
    // Never fails.
    virtual QCoro::Task<ContextSnapshot> captureSnapshot() = 0;
};

std::size_t qHash(const BrowserTabSnapshot& value, std::size_t seed = 0);
std::size_t qHash(const ContextSnapshot::ScreenRect& value, std::size_t seed = 0);
std::size_t qHash(const ContextSnapshot& value, std::size_t seed = 0);
std::size_t qHash(const ReminderItem& value, std::size_t seed = 0);

void to_json(Json& json, const BrowserTabSnapshot& value);
void from_json(const Json& json, BrowserTabSnapshot& value);
void to_json(Json& json, const ContextSnapshot::ScreenRect& value);
void from_json(const Json& json, ContextSnapshot::ScreenRect& value);
void to_json(Json& json, const ContextSnapshot& value);
void from_json(const Json& json, ContextSnapshot& value);
void to_json(Json& json, const ReminderItem& value);
void from_json(const Json& json, ReminderItem& value);

} // namespace plumora
