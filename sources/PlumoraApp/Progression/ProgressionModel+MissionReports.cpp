// The mission events the libraries below the progression report through the interfaces they
// own: meals, chat tools, community messages, settings and accessories (which are care too).
#include "PlumoraApp/Progression/ProgressionModel.h"

namespace plumora {

namespace {

using Kind = PlumoraMissionEvent::Kind;

bool dataHas(const MacAgentToolResult& result, const char* key, const char* value)
{
    const auto found = result.data.find(QString::fromLatin1(key));
    return found != result.data.end() && found->second == QLatin1String(value);
}

} // namespace

void ProgressionModel::recordFoodFed(PlumoraInventoryFood food)
{
    recordMissionEvent(PlumoraMissionEvent::foodFed(food));
}

void ProgressionModel::recordToolSucceeded(const QString& toolName, const MacAgentToolResult& result)
{
    if (const auto tool = PlumoraCompanionComputerTools::fromToolName(toolName))
        recordMissionEvent(PlumoraMissionEvent::companionToolInvoked(*tool));
    if (dataHas(result, "companion_destination", "tiktok_fablewisp"))
        recordMissionEvent(PlumoraMissionEvent::plain(Kind::companionOpenedTikTokFablewisp));
    if (dataHas(result, "opened_app", "calendar"))
        recordMissionEvent(PlumoraMissionEvent::plain(Kind::companionOpenedCalendarApp));
    if (toolName == u"query_calendar_events")
        recordMissionEvent(PlumoraMissionEvent::plain(Kind::companionReadCalendar));
}

void ProgressionModel::recordGlobalChatMessage()
{
    recordMissionEvent(PlumoraMissionEvent::plain(Kind::globalChatMessage));
}

void ProgressionModel::recordLaunchAtLoginEnabled()
{
    recordMissionEvent(PlumoraMissionEvent::plain(Kind::launchAtLoginEnabled));
}

void ProgressionModel::recordBugReportSubmitted()
{
    recordMissionEvent(PlumoraMissionEvent::plain(Kind::bugReportSubmitted));
}

void ProgressionModel::recordAccessoryEquipped(bool wasPurchased)
{
    // Dressing the companion up is care as well as the day's mission.
    applyCareActionToActiveCompanion(PlumoraCareAction::equipNewAccessory);
    recordMissionEvent(PlumoraMissionEvent::accessoryEquipped(wasPurchased));
}

} // namespace plumora
