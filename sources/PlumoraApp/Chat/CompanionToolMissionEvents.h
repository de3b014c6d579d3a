#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace plumora {

// What a successful client tool counts for in the user's missions.
enum class CompanionToolMissionEvent {
    musicPlaybackToolInvoked,
    browserOpenToolInvoked,
    openedTikTokFablewisp,
    openedCalendarApp,
    readCalendar,
};

namespace CompanionToolMissions {
// The events a successful result of `toolName` records, in the order they are recorded.
std::vector<CompanionToolMissionEvent> events(const QString& toolName, const MacAgentToolResult& result);
} // namespace CompanionToolMissions

} // namespace plumora
