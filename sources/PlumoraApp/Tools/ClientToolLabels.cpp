#include "PlumoraApp/Tools/ClientToolLabels.h"

#include <array>

namespace plumora {

namespace {

struct Labels
{
    const char* tool;
    const char* progress;
    const char* completed;
    const char* failed;
};

constexpr std::array labels{
    Labels{"music_control", "Controlling music…", "✓ controlled music", "couldn't control music"},
    Labels{"open_browser_search", "Searching the web…", "✓ searched the web", "couldn't search the web"},
    Labels{"query_calendar_events", "Checking your calendar…", "✓ checked your calendar",
           "couldn't check your calendar"},
    Labels{"create_reminder", "Setting a reminder…", "✓ set a reminder", "couldn't set a reminder"},
    Labels{"schedule_mac_notification", "Scheduling a notification…", "✓ scheduled a notification",
           "couldn't schedule a notification"},
    Labels{"create_job_reminder", "Updating your reminders…", "✓ updated your reminders",
           "couldn't update your reminders"},
    Labels{"open_mac_app", "Opening the app…", "✓ opened the app", "couldn't open the app"},
    Labels{"read_screen", "Looking at your screen…", "✓ looked at your screen",
           "couldn't look at your screen"},
};

constexpr Labels otherTools{"", "Working on it…", "✓ did that", "couldn't do that"};

const Labels& labelsFor(const QString& toolName)
{
    for (const Labels& row : labels) {
        if (toolName == QLatin1String(row.tool))
            return row;
    }
    return otherTools;
}

} // namespace

QString clientToolProgressLabel(const QString& toolName)
{
    return QString::fromUtf8(labelsFor(toolName).progress);
}

QString clientToolCompletedLabel(const QString& toolName)
{
    return QString::fromUtf8(labelsFor(toolName).completed);
}

QString clientToolFailedLabel(const QString& toolName)
{
    return QString::fromUtf8(labelsFor(toolName).failed);
}

} // namespace plumora
