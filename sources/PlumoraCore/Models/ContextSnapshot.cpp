#include "PlumoraCore/Models/ContextSnapshot.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraCore/Models/ValueHashing.h"

namespace plumora {

namespace BrowserTabMetadataSources {

std::optional<BrowserTabMetadataSource> fromRawValue(const QString& text)
{
    return enumFromText<BrowserTabMetadataSource>(text.toStdString());
}

QString rawValue(BrowserTabMetadataSource source)
{
    return QString::fromStdString(enumText(source));
}

QString debugLabel(BrowserTabMetadataSource source)
{
    switch (source) {
    case BrowserTabMetadataSource::focusedWindowTitle:
        return QStringLiteral("Focused window title");
    case BrowserTabMetadataSource::scriptedActiveTab:
        return QStringLiteral("Browser AppleScript");
    case BrowserTabMetadataSource::accessibilityWindowTitle:
        return QStringLiteral("Browser Accessibility");
    case BrowserTabMetadataSource::browserUIAdapter:
        return QStringLiteral("Browser UI adapter");
    case BrowserTabMetadataSource::windowServerTitle:
        return QStringLiteral("Window server title");
    }
    return {};
}

} // namespace BrowserTabMetadataSources

std::size_t qHash(const BrowserTabSnapshot& value, std::size_t seed)
{
    return valuehash::fields(seed, value.id, value.browserName, value.title, value.urlString,
                             value.titleSource, value.urlSource, value.isActive);
}

std::size_t qHash(const ContextSnapshot::ScreenRect& value, std::size_t seed)
{
    return valuehash::fields(seed, value.x, value.y, value.width, value.height);
}

std::size_t qHash(const ContextSnapshot& value, std::size_t seed)
{
    return valuehash::fields(seed, value.capturedAt, value.frontmostApplicationName,
                             value.frontmostBundleIdentifier, value.frontmostWindowTitle,
                             value.frontmostWindowFrame, value.browserTabs);
}

std::size_t qHash(const ReminderItem& value, std::size_t seed)
{
    return valuehash::fields(seed, value.id, value.title, value.note, value.dueAt);
}

void to_json(Json& json, const BrowserTabSnapshot& value)
{
    json = Json::object();
    json["id"] = value.id;
    json["browserName"] = value.browserName;
    json["title"] = value.title;
    writeOptional(json, "urlString", value.urlString);
    writeOptional(json, "titleSource", value.titleSource);
    writeOptional(json, "urlSource", value.urlSource);
    json["isActive"] = value.isActive;
}

void from_json(const Json& json, BrowserTabSnapshot& value)
{
    value = BrowserTabSnapshot{
        .id = readRequired<QUuid>(json, "id"),
        .browserName = readRequired<QString>(json, "browserName"),
        .title = readRequired<QString>(json, "title"),
        .urlString = readOptional<QString>(json, "urlString"),
        .titleSource = readOptional<BrowserTabMetadataSource>(json, "titleSource"),
        .urlSource = readOptional<BrowserTabMetadataSource>(json, "urlSource"),
        .isActive = readRequired<bool>(json, "isActive"),
    };
}

void to_json(Json& json, const ContextSnapshot::ScreenRect& value)
{
    json = Json{{"x", value.x}, {"y", value.y}, {"width", value.width}, {"height", value.height}};
}

void from_json(const Json& json, ContextSnapshot::ScreenRect& value)
{
    value = ContextSnapshot::ScreenRect{readRequired<double>(json, "x"), readRequired<double>(json, "y"),
                                        readRequired<double>(json, "width"),
                                        readRequired<double>(json, "height")};
}

void to_json(Json& json, const ContextSnapshot& value)
{
    json = Json::object();
    json["capturedAt"] = value.capturedAt;
    json["frontmostApplicationName"] = value.frontmostApplicationName;
    writeOptional(json, "frontmostBundleIdentifier", value.frontmostBundleIdentifier);
    writeOptional(json, "frontmostWindowTitle", value.frontmostWindowTitle);
    writeOptional(json, "frontmostWindowFrame", value.frontmostWindowFrame);
    json["browserTabs"] = value.browserTabs;
}

void from_json(const Json& json, ContextSnapshot& value)
{
    value = ContextSnapshot{
        .capturedAt = readRequired<QDateTime>(json, "capturedAt"),
        .frontmostApplicationName = readRequired<QString>(json, "frontmostApplicationName"),
        .frontmostBundleIdentifier = readOptional<QString>(json, "frontmostBundleIdentifier"),
        .frontmostWindowTitle = readOptional<QString>(json, "frontmostWindowTitle"),
        .frontmostWindowFrame = readOptional<ContextSnapshot::ScreenRect>(json, "frontmostWindowFrame"),
        .browserTabs = readArray<BrowserTabSnapshot>(json, "browserTabs"),
    };
}

void to_json(Json& json, const ReminderItem& value)
{
    json = Json::object();
    json["id"] = value.id;
    json["title"] = value.title;
    writeOptional(json, "note", value.note);
    json["dueAt"] = value.dueAt;
}

void from_json(const Json& json, ReminderItem& value)
{
    value = ReminderItem{
        .id = readRequired<QUuid>(json, "id"),
        .title = readRequired<QString>(json, "title"),
        .note = readOptional<QString>(json, "note"),
        .dueAt = readRequired<QDateTime>(json, "dueAt"),
    };
}

} // namespace plumora
