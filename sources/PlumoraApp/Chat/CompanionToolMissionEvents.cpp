#include "PlumoraApp/Chat/CompanionToolMissionEvents.h"

namespace plumora {

namespace CompanionToolMissions {

std::vector<CompanionToolMissionEvent> events(const QString& toolName, const MacAgentToolResult& result)
{
    std::vector<CompanionToolMissionEvent> found;
    if (toolName == QLatin1String("music_control") || toolName == QLatin1String("spotify_control"))
        found.push_back(CompanionToolMissionEvent::musicPlaybackToolInvoked);
    else if (toolName == QLatin1String("open_browser_search"))
        found.push_back(CompanionToolMissionEvent::browserOpenToolInvoked);
    const auto valueOf = [&](const char* key) {
        const auto entry = result.data.find(QString::fromLatin1(key));
        return entry == result.data.end() ? QString() : entry->second;
    };
    if (valueOf("companion_destination") == QLatin1String("tiktok_fablewisp"))
        found.push_back(CompanionToolMissionEvent::openedTikTokFablewisp);
    if (valueOf("opened_app") == QLatin1String("calendar"))
        found.push_back(CompanionToolMissionEvent::openedCalendarApp);
    if (toolName == QLatin1String("query_calendar_events"))
        found.push_back(CompanionToolMissionEvent::readCalendar);
    return found;
}

} // namespace CompanionToolMissions

} // namespace plumora
