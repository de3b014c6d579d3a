#include "PlumoraApp/Chat/CompanionConversationTurn.h"

#include "PlumoraApp/Chat/CompanionChatStreamReader.h"
#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraApp/Chat/MacAgentToolCallGate.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/UserCalendar.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendSession.h"

namespace plumora {

namespace {

using TurnError = CompanionConversationServiceError;

// How one request of a turn ended.
struct AttemptOutcome
{
    enum class Kind { finished, toolCall, failed, connectionLost };

    Kind kind = Kind::finished;
    std::optional<ClientToolCallPending> pending;
    std::exception_ptr error;
    // Text of this request already handed to the reader.
    bool deliveredText = false;
};

AttemptOutcome failedWith(std::exception_ptr error)
{
    return AttemptOutcome{AttemptOutcome::Kind::failed, std::nullopt, std::move(error), false};
}

// Sends one request and reads its reply into the turn's events.
QCoro::Task<AttemptOutcome> streamAttempt(OrderedJson body, const CompanionConversationTurnSetup& setup,
                                          std::shared_ptr<detail::CompanionStreamState> state)
{
    std::optional<QString> token;
    try {
        token = co_await setup.client->session().validAccessToken();
    } catch (const std::exception&) {
        // A session that cannot be read sends no stale bearer.
        co_return failedWith(std::make_exception_ptr(TurnError::missingAuthenticatedSession()));
    }
    if (state->isCancelled())
        co_return AttemptOutcome{};

    auto reader = std::make_shared<CompanionChatStreamReader>();
    auto request = std::make_shared<BackendStreamCancellation>();
    state->setCurrentRequest(request);
    BackendByteHandler onBytes = [reader, state](const QByteArray& bytes) {
        if (state->isCancelled())
            return false;
        const auto stop = reader->feed(
            bytes, [&state](const QString& text) { state->yield(CompanionStreamEvent::token(text)); });
        return !stop.has_value();
    };
    try {
        co_await setup.client->streamFunctionBytes(
            QString::fromLatin1(CompanionConversationService::functionName), std::move(body), token,
            std::move(onBytes), request);
    } catch (const BackendError& error) {
        if (error.kind() == BackendErrorKind::connectionLost)
            co_return AttemptOutcome{AttemptOutcome::Kind::connectionLost, std::nullopt,
                                     std::current_exception(), !reader->textSoFar().isEmpty()};
        if (const auto serviceError = CompanionConversationService::classifyFunctionsError(error))
            co_return failedWith(std::make_exception_ptr(*serviceError));
        co_return failedWith(std::current_exception());
    } catch (...) {
        co_return failedWith(std::current_exception());
    }
    const auto& stop = reader->stop();
    if (!stop && reader->isInsideLine() && !state->isCancelled()) {
        // A body may end without the end marker, but never inside a line: that one was cut,
        // which Qt does not always report for a chunked answer.
        const BackendError cut(BackendErrorKind::connectionLost, "POST",
                               QStringLiteral("/functions/v1/") +
                                   QString::fromLatin1(CompanionConversationService::functionName),
                               std::nullopt, {}, QStringLiteral("the reply broke off inside a line"));
        co_return AttemptOutcome{AttemptOutcome::Kind::connectionLost, std::nullopt,
                                 std::make_exception_ptr(cut), !reader->textSoFar().isEmpty()};
    }
    if (!stop || std::holds_alternative<CompanionChatStreamReader::Finished>(*stop))
        co_return AttemptOutcome{};
    if (const auto* error = std::get_if<TurnError>(&*stop))
        co_return failedWith(std::make_exception_ptr(*error));
    co_return AttemptOutcome{AttemptOutcome::Kind::toolCall, std::get<ClientToolCallPending>(*stop), nullptr,
                             false};
}

void reportRetry(const CompanionConversationTurnSetup& setup, bool succeeded)
{
    if (!setup.diagnostics)
        return;
    setup.diagnostics->record(
        PlumoraDiagnosticsLogLevel::info, QStringLiteral("chat"),
        QStringLiteral("chat_stream_retried_stale_connection"),
        DiagnosticsMetadata{
            {QStringLiteral("retry_succeeded"), succeeded ? QStringLiteral("true") : QStringLiteral("false")},
            {QStringLiteral("companion_id"), setup.request.companionId}});
}

// One request, sent a second time when its connection was lost before any text arrived. A
// connection lost after text ends the turn: sending again would repeat what the reader has.
QCoro::Task<AttemptOutcome> streamWithRetry(const OrderedJson& body,
                                            const CompanionConversationTurnSetup& setup,
                                            std::shared_ptr<detail::CompanionStreamState> state)
{
    AttemptOutcome first = co_await streamAttempt(body, setup, state);
    if (first.kind != AttemptOutcome::Kind::connectionLost)
        co_return first;
    if (first.deliveredText || state->isCancelled()) {
        first.kind = AttemptOutcome::Kind::failed;
        co_return first;
    }
    AttemptOutcome second = co_await streamAttempt(body, setup, state);
    if (second.kind == AttemptOutcome::Kind::toolCall)
        co_return second;
    reportRetry(setup, second.kind == AttemptOutcome::Kind::finished);
    if (second.kind == AttemptOutcome::Kind::connectionLost)
        second.kind = AttemptOutcome::Kind::failed;
    co_return second;
}

MacAgentToolCallGate makeGate(const CompanionConversationTurnSetup& setup)
{
    std::unique_ptr<MacAgentToolRegistry> registry;
    if (setup.catalog)
        registry = setup.catalog->makeRegistry(setup.context);
    return MacAgentToolCallGate(std::move(registry), setup.tools.value_or(std::vector<MacAgentToolSchema>()),
                                setup.onToolSucceeded);
}

QCoro::Task<> runTurn(CompanionConversationTurnSetup setup,
                      std::shared_ptr<detail::CompanionStreamState> state)
{
    std::optional<MacAgentToolCallGate> gate;
    int followUps = 0;
    CompanionChatStreamRequest request = setup.request;
    while (true) {
        request.timezone = setup.calendar ? QString::fromUtf8(setup.calendar->timeZoneId()) : QString();
        const AttemptOutcome outcome = co_await streamWithRetry(request.encoded(), setup, state);
        if (state->isCancelled())
            co_return;
        if (outcome.kind == AttemptOutcome::Kind::failed) {
            state->finish(outcome.error);
            co_return;
        }
        if (outcome.kind == AttemptOutcome::Kind::finished || !setup.tools) {
            // With tools off a tool call ends the reply where it stands.
            state->finish();
            co_return;
        }
        const ClientToolCallPending& pending = *outcome.pending;
        const QString name = pending.frame.name;
        state->yield(CompanionStreamEvent::toolStarted(name));
        if (!gate)
            gate.emplace(makeGate(setup));
        const std::optional<MacAgentToolResult> result =
            co_await gate->run(name, pending.frame.arguments.toUtf8(), pending.frame.toolCallID);
        state->yield(CompanionStreamEvent::toolFinished(name, result ? result->ok : true));
        if (!result) {
            state->finish();
            co_return;
        }
        CompanionChatStreamMessage call{
            QStringLiteral("assistant"),
            pending.precedingText.isEmpty() ? std::nullopt : std::optional(pending.precedingText),
            CompanionChatStreamToolCall{pending.frame.toolCallID, QStringLiteral("function"), name,
                                        pending.frame.arguments},
            std::nullopt};
        request.messages.push_back(std::move(call));
        request.messages.push_back(CompanionChatStreamMessage{
            QStringLiteral("tool"), CompanionConversationService::encodeToolResult(*result), std::nullopt,
            pending.frame.toolCallID});
        if (state->isCancelled() || followUps >= CompanionConversationService::followUpCap) {
            state->finish();
            co_return;
        }
        ++followUps;
    }
}

} // namespace

QCoro::Task<> runCompanionConversationTurn(CompanionConversationTurnSetup setup,
                                           std::shared_ptr<detail::CompanionStreamState> state)
{
    try {
        co_await runTurn(std::move(setup), state);
    } catch (...) {
        state->finish(std::current_exception());
    }
    state->finish();
}

} // namespace plumora
