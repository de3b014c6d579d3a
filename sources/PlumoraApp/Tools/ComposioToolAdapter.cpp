#include "PlumoraApp/Tools/ComposioToolAdapter.h"

#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Tools/IntegrationsSession.h"
#include "PlumoraApp/Tools/ToolParameters.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Backend/SupabaseComposioService.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

namespace {

constexpr qsizetype maximumComposioToolkitLength = 60;

MacAgentToolResult composioFailure(const char* status, QString summary)
{
    return {false, QString::fromLatin1(status), std::move(summary), {}, {}};
}

MacAgentToolResult composioCompleted(QString summary, std::map<QString, QString> data = {})
{
    return {true, QStringLiteral("completed"), std::move(summary), std::move(data), {}};
}

QString trimmedComposioText(const Json& parameters, const char* key)
{
    return textParameter(parameters, key).value_or(QString()).trimmed();
}

} // namespace

QCoro::Task<MacAgentToolResult> ComposioToolAdapter::execute(QString toolName, Json parameters)
{
    if (m_parts.settings.featureFlags().composio != PlumoraFeatureAvailability::enabled)
        co_return composioFailure("integrations_disabled",
                                  QStringLiteral("App integrations are turned off right now."));
    IntegrationsSession& session = m_parts.session;
    if (session.unavailable())
        co_return composioFailure("unavailable",
                                  QStringLiteral("App integrations aren't available on this computer."));
    if (toolName == QLatin1String("connect_integration"))
        co_return startConnect(parameters);
    const std::optional<QString> toolkit = validatedToolkit(parameters);
    if (!toolkit)
        co_return invalidToolkitResult(parameters);
    if (!session.integrations().empty()) {
        switch (session.integration(*toolkit)->status) {
        case ComposioIntegrationStatus::connected:
            break;
        case ComposioIntegrationStatus::needsReconnect:
            co_return needsReconnectResult(*toolkit);
        case ComposioIntegrationStatus::notConnected:
        case ComposioIntegrationStatus::pending:
            co_return notConnectedResult(*toolkit);
        }
    }
    const QString action = trimmedComposioText(parameters, "action");
    if (!action.isEmpty())
        co_return co_await run(*toolkit, action, std::move(parameters));
    co_return co_await listActions(*toolkit);
}

std::optional<QString> ComposioToolAdapter::validatedToolkit(const Json& parameters) const
{
    const QString toolkit = trimmedComposioText(parameters, "toolkit").toLower();
    if (toolkit.isEmpty() || toolkit.size() > maximumComposioToolkitLength)
        return std::nullopt;
    if (!m_parts.session.integrations().empty() && !m_parts.session.integration(toolkit))
        return std::nullopt;
    return toolkit;
}

MacAgentToolResult ComposioToolAdapter::invalidToolkitResult(const Json& parameters) const
{
    QString summary = QStringLiteral("Unknown integration '") +
                      textParameter(parameters, "toolkit").value_or(QString()) + QStringLiteral("'.");
    const std::vector<ComposioIntegration>& listed = m_parts.session.integrations();
    if (!listed.empty()) {
        QStringList slugs;
        for (const ComposioIntegration& entry : listed)
            slugs << entry.slug;
        std::sort(slugs.begin(), slugs.end());
        summary += QStringLiteral(" Valid values: ") + slugs.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    return composioFailure("invalid_toolkit", summary);
}

MacAgentToolResult ComposioToolAdapter::startConnect(const Json& parameters)
{
    const std::optional<QString> toolkit = validatedToolkit(parameters);
    if (!toolkit)
        return invalidToolkitResult(parameters);
    IntegrationsSession& session = m_parts.session;
    const QString name = session.displayName(*toolkit);
    const std::optional<ComposioIntegration> listed = session.integration(*toolkit);
    if (listed && listed->status == ComposioIntegrationStatus::connected)
        return composioCompleted(name + QStringLiteral(" is already connected."),
                                 {{QStringLiteral("toolkit"), *toolkit}});
    session.beginConnect(*toolkit, true);
    return composioCompleted(
        QStringLiteral("Opening the ") + name +
            QStringLiteral(" authorization page in the user's browser \u2014 tell them to approve it "
                           "there; a confirmation appears when it completes."),
        {{QStringLiteral("toolkit"), *toolkit}});
}

MacAgentToolResult ComposioToolAdapter::notConnectedResult(const QString& toolkit) const
{
    MacAgentToolResult result = composioFailure(
        "not_connected",
        m_parts.session.displayName(toolkit) +
            QStringLiteral(" isn't connected yet. Offer to connect it \u2014 if the user agrees, call "
                           "connect_integration with toolkit '") +
            toolkit + QStringLiteral("'."));
    result.data = {{QStringLiteral("toolkit"), toolkit}};
    return result;
}

MacAgentToolResult ComposioToolAdapter::needsReconnectResult(const QString& toolkit) const
{
    MacAgentToolResult result = composioFailure(
        "needs_reconnect",
        m_parts.session.displayName(toolkit) +
            QStringLiteral("'s connection expired. Offer to reconnect it \u2014 if the user agrees, "
                           "call connect_integration with toolkit '") +
            toolkit + QStringLiteral("'."));
    result.data = {{QStringLiteral("toolkit"), toolkit}};
    return result;
}

QCoro::Task<MacAgentToolResult> ComposioToolAdapter::listActions(QString toolkit)
{
    QPointer<IntegrationsSession> session(&m_parts.session);
    std::optional<Json> actions;
    std::exception_ptr error;
    try {
        actions = co_await m_parts.session.service().listActions(toolkit);
    } catch (...) {
        error = std::current_exception();
    }
    if (!session)
        co_return composioFailure("integration_error",
                                  QStringLiteral("The request failed. Try again in a moment."));
    if (error)
        co_return serviceFailure(error, toolkit, QStringLiteral("list_actions"));
    co_return composioCompleted(
        QStringLiteral("Available ") + m_parts.session.displayName(toolkit) +
            QStringLiteral(" actions are in the result. ") +
            QStringLiteral("Call use_integration again with `action` set to the chosen slug and ") +
            QStringLiteral("`arguments` as a JSON object string of its parameters."),
        {{QStringLiteral("actions"), QString::fromStdString(actions->dump())}});
}

QCoro::Task<MacAgentToolResult> ComposioToolAdapter::run(QString toolkit, QString action, Json parameters)
{
    QString arguments = trimmedComposioText(parameters, "arguments");
    if (arguments.isEmpty()) {
        arguments = QStringLiteral("{}");
    } else {
        bool isObject = false;
        try {
            isObject = parseJson(arguments.toUtf8()).is_object();
        } catch (const DecodeError&) {
        }
        if (!isObject)
            co_return composioFailure("bad_arguments",
                                      QStringLiteral("`arguments` must be a JSON object string, e.g. "
                                                     "{\"query\":\"is:unread\"}. Fix it and retry."));
    }
    QPointer<IntegrationsSession> session(&m_parts.session);
    std::optional<ComposioToolExecutionResult> result;
    std::exception_ptr error;
    try {
        result = co_await m_parts.session.service().execute(toolkit, action.toUpper(), arguments);
    } catch (...) {
        error = std::current_exception();
    }
    if (!session)
        co_return composioFailure("integration_error",
                                  QStringLiteral("The request failed. Try again in a moment."));
    if (error)
        co_return serviceFailure(error, toolkit, QStringLiteral("execute"));
    co_return mapResult(*result, toolkit);
}

MacAgentToolResult ComposioToolAdapter::mapResult(const ComposioToolExecutionResult& result,
                                                  const QString& toolkit) const
{
    const QString name = m_parts.session.displayName(toolkit);
    if (result.successful) {
        std::map<QString, QString> data;
        if (result.dataJSON)
            data[QStringLiteral("result")] = *result.dataJSON;
        return composioCompleted(QStringLiteral("Done."), std::move(data));
    }
    const QString error = result.error.value_or(QStringLiteral("unknown_error"));
    if (error == QLatin1String("not_connected"))
        return notConnectedResult(toolkit);
    if (error == QLatin1String("needs_reconnect"))
        return needsReconnectResult(toolkit);
    if (error == QLatin1String("tool_timeout"))
        return composioFailure("tool_timeout", QStringLiteral("The ") + name +
                                                   QStringLiteral(" request took too long. Try again."));
    if (error == QLatin1String("tool_not_allowed"))
        return composioFailure("tool_not_allowed",
                               QStringLiteral("That ") + name +
                                   QStringLiteral(" action is blocked for safety. Tell the user it isn't "
                                                  "available."));
    if (error.startsWith(QLatin1String("bad_arguments")))
        return composioFailure("bad_arguments", error);
    return composioFailure("integration_error",
                           QStringLiteral("The ") + name + QStringLiteral(" request didn't work: ") + error);
}

MacAgentToolResult ComposioToolAdapter::serviceFailure(std::exception_ptr error, const QString& toolkit,
                                                       const QString& phase) const
{
    const ComposioServiceError classified = ComposioServiceError::classify(error);
    const QString name = m_parts.session.displayName(toolkit);
    if (classified.kind == ComposioServiceError::Kind::server &&
        classified.code == QLatin1String("unknown_tool"))
        return composioFailure("unknown_action",
                               QStringLiteral("That action doesn't exist for ") + name +
                                   QStringLiteral(". Call use_integration with only `toolkit` to list valid "
                                                  "actions, then retry."));
    if (classified.kind == ComposioServiceError::Kind::unavailable)
        return composioFailure("unavailable",
                               QStringLiteral("App integrations aren't available on this computer."));
    // Only the kind: the backend's own words may quote the user's mail.
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("integrations"),
                                    QStringLiteral("integration_tool_failed"),
                                    DiagnosticsMetadata{{QStringLiteral("toolkit"), toolkit},
                                                        {QStringLiteral("phase"), phase},
                                                        {QStringLiteral("error"), classified.errorKind()}});
    return composioFailure("integration_error",
                           QStringLiteral("The ") + name +
                               QStringLiteral(" request failed. Try again in a moment."));
}

} // namespace plumora
