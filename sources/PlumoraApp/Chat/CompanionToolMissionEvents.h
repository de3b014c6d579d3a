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

// The mission ledger, which the progression subsystem owns; it records nothing while quests
// are off.
class CompanionToolMissionRecorder
{
public:
    virtual ~CompanionToolMissionRecorder();
    virtual void recordMissionEvent(CompanionToolMissionEvent event, const QDateTime& now) = 0;
};

namespace CompanionToolMissions {
// The events a successful result of `toolName` records, in the order they are recorded.
std::vector<CompanionToolMissionEvent> events(const QString& toolName, const MacAgentToolResult& result);
} // namespace CompanionToolMissions

} // namespace plumora
