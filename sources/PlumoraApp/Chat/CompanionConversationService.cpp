#include "PlumoraApp/Chat/CompanionConversationService.h"

#include "PlumoraApp/Chat/CompanionConversationTurn.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <QPointer>

namespace plumora {

namespace {

const QString readScreenToolName = QStringLiteral("read_screen");

} // namespace

CompanionConversationService::CompanionConversationService(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts))
{
}

CompanionConversationService::~CompanionConversationService() = default;

std::optional<std::vector<MacAgentToolSchema>>
CompanionConversationService::declaredTools(const CompanionChatTurnRequest& request) const
{
    if (!request.clientToolsEnabled)
        return std::nullopt;
    std::vector<MacAgentToolSchema> tools;
    const QSet<QString> integrationTools = m_parts.toolCatalog.composioToolNames();
    const bool screenReading = m_parts.featureFlags.screenAwareQA == PlumoraFeatureAvailability::enabled;
    for (MacAgentToolSchema& schema : m_parts.toolCatalog.all()) {
        if (request.excludedToolNames.contains(schema.name))
            continue;
        if (integrationTools.contains(schema.name) && !request.composioToolNames.contains(schema.name))
            continue;
        if (schema.name == readScreenToolName && !screenReading)
            continue;
        tools.push_back(std::move(schema));
    }
    return tools;
}

CompanionChatStreamRequest
CompanionConversationService::firstRequest(const CompanionChatTurnRequest& turn,
                                           std::optional<std::vector<MacAgentToolSchema>> tools)
{
    CompanionChatStreamRequest request;
    request.companionId = turn.companionID;
    request.systemPrompt = turn.systemPrompt;
    for (const CompanionChatTurn& earlier : turn.history)
        request.messages.push_back(
            CompanionChatStreamMessage{earlier.role, earlier.content, std::nullopt, std::nullopt});
    request.messages.push_back(
        CompanionChatStreamMessage{QStringLiteral("user"), turn.userMessage, std::nullopt, std::nullopt});
    request.memoryEnabled = turn.memoryEnabled;
    if (turn.screenContext) {
        request.screenContext =
            CompanionChatStreamScreenContext{turn.screenContext->imageBase64, turn.screenContext->mediaType,
                                             turn.screenContext->widthPx, turn.screenContext->heightPx};
    }
    request.clientTools = std::move(tools);
    request.checkIn = turn.checkIn;
    for (const ChatImageAttachment& attachment : turn.attachments)
        request.attachments.push_back(
            CompanionChatStreamAttachment{attachment.imageBase64, attachment.mediaType});
    return request;
}

std::unique_ptr<CompanionStreamEvents>
CompanionConversationService::streamCompanionMessage(CompanionChatTurnRequest turn)
{
    auto state = std::make_shared<detail::CompanionStreamState>();
    auto events = std::make_unique<CompanionStreamEvents>(state);
    if (!m_parts.client) {
        state->finish(std::make_exception_ptr(ServiceError::missingAuthenticatedSession()));
        return events;
    }
    CompanionConversationTurnSetup setup;
    setup.client = m_parts.client;
    setup.clock = &m_parts.clock;
    setup.tools = declaredTools(turn);
    setup.request = firstRequest(turn, setup.tools);
    setup.context = MacAgentToolExecutionContext{turn.companionID, turn.systemPrompt.value_or(QString()),
                                                 turn.history, turn.memoryEnabled};
    setup.catalog = &m_parts.toolCatalog;
    setup.diagnostics = m_parts.diagnostics;
    setup.calendar = &m_parts.calendar;
    setup.onToolSucceeded = [service = QPointer(this)](const QString& toolName,
                                                       const MacAgentToolResult& result) {
        if (service)
            Q_EMIT service->toolSucceeded(toolName, result);
    };
    // The body is a plain function taking its values as arguments: a coroutine lambda's
    // captures would die with the lambda.
    TaskBody body = [setup = std::move(setup), state](TaskContext) {
        return runCompanionConversationTurn(setup, state);
    };
    state->setTask(startTask(m_parts.clock, this, QStringLiteral("companion chat turn"), std::move(body)));
    return events;
}

QString CompanionConversationService::encodeToolResult(const MacAgentToolResult& result)
{
    try {
        return QString::fromStdString(result.encoded().dump());
    } catch (const std::exception&) {
        return result.spokenSummary;
    }
}

std::optional<CompanionConversationServiceError>
CompanionConversationService::classifyFunctionsError(const BackendError& error)
{
    if (error.kind() == BackendErrorKind::unauthorized || error.kind() == BackendErrorKind::notSignedIn ||
        error.status() == 401)
        return ServiceError::missingAuthenticatedSession();
    if (error.status())
        return ServiceError::requestFailed(error.serverMessage());
    return std::nullopt;
}

} // namespace plumora
