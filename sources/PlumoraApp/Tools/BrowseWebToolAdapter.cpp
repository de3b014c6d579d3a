#include "PlumoraApp/Tools/BrowseWebToolAdapter.h"

#include "PlumoraApp/Browser/BrowserAgentSession.h"
#include "PlumoraApp/Tools/ToolParameters.h"

namespace plumora {

MacAgentToolResult BrowseWebToolAdapter::execute(const Json& parameters)
{
    if (!m_session.isEnabled())
        return {false,
                QStringLiteral("browser_disabled"),
                QStringLiteral("That ability is turned off right now."),
                {},
                {}};
    const QString goal = textParameter(parameters, "goal").value_or(QString()).trimmed();
    if (goal.isEmpty())
        return {false,
                QStringLiteral("missing_parameter"),
                QStringLiteral("No task was provided to work on."),
                {},
                {}};
    if (m_session.isRunning())
        return {
            false,
            QStringLiteral("browser_busy"),
            QStringLiteral("I'm already working on something — ask the user if I should cancel it first."),
            {},
            {}};
    // A browser that cannot start ends the run before it begins: the answer says so, not that
    // the work has begun.
    if (const std::optional<QString> refusal =
            m_session.startRun(goal, BrowserAgentSession::Launch::background))
        return {false, QStringLiteral("browser_unavailable"), *refusal, {{QStringLiteral("goal"), goal}}, {}};
    return {true,
            QStringLiteral("completed"),
            QStringLiteral("Started working on that in the background — I'll report back when done."),
            {{QStringLiteral("goal"), goal}},
            {}};
}

} // namespace plumora
