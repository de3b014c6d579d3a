#include "PlumoraCore/Models/ContextSnapshot.h"

#include "PlumoraAppSupport/JsonRecord.h"

namespace plumora {

namespace BrowserTabMetadataSources {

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

PLUMORA_JSON_RECORD_INSTANTIATE(BrowserTabSnapshot);
PLUMORA_JSON_RECORD_INSTANTIATE(ContextScreenRect);
PLUMORA_JSON_RECORD_INSTANTIATE(ContextSnapshot);
PLUMORA_JSON_RECORD_INSTANTIATE(ReminderItem);

} // namespace plumora
