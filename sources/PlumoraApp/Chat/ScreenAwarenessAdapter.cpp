#include "PlumoraApp/Chat/ScreenAwarenessAdapter.h"

#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraApp/Chat/ScreenContextCapture.h"

namespace plumora {

namespace {

MacAgentToolResult screenReadFailure(const char* status, const QString& summary,
                                     std::map<QString, QString> data = {})
{
    return MacAgentToolResult{false, QString::fromLatin1(status), summary, std::move(data), {}};
}

QString questionFrom(const Json& arguments)
{
    if (arguments.is_object()) {
        const auto found = arguments.find("question");
        if (found != arguments.end() && found->is_string()) {
            const QString question = QString::fromStdString(found->get<std::string>()).trimmed();
            if (!question.isEmpty())
                return question;
        }
    }
    return QString::fromLatin1(ScreenAwarenessAdapter::defaultQuestion);
}

} // namespace

ScreenAwarenessAdapter::ScreenAwarenessAdapter(std::optional<MacAgentToolExecutionContext> context,
                                               CompanionConversationService& conversationService,
                                               ScreenContextCapture* capture)
    : m_context(std::move(context)), m_conversationService(conversationService), m_capture(capture)
{
}

QCoro::Task<MacAgentToolResult> ScreenAwarenessAdapter::read(Json arguments)
{
    using Kind = ScreenContextResult::Kind;
    const QString question = questionFrom(arguments);
    if (!m_context)
        co_return screenReadFailure("missing_context",
                                    QStringLiteral("Screen reading needs the current companion context."));

    ScreenContextResult picture = ScreenContextResult::failed(Kind::unavailable);
    if (m_capture)
        picture = co_await m_capture->capture();
    switch (picture.kind) {
    case Kind::unavailable:
        co_return screenReadFailure("failed", QStringLiteral("Could not find a screen to read."));
    case Kind::captureFailed:
        co_return screenReadFailure("failed", QStringLiteral("Could not capture the screen."));
    case Kind::permissionDenied:
        co_return screenReadFailure(
            "needs_permission", QStringLiteral("Screen Recording permission is needed to see the screen."),
            {{QStringLiteral("permission"), QStringLiteral("screen_recording")}});
    case Kind::captured:
        break;
    }

    CompanionChatTurnRequest turn;
    turn.companionID = m_context->companionID;
    turn.systemPrompt = m_context->systemPrompt;
    turn.history = m_context->history;
    turn.userMessage = question;
    turn.memoryEnabled = m_context->memoryEnabled;
    turn.screenContext = picture.payload;
    const std::unique_ptr<CompanionStreamEvents> events =
        m_conversationService.streamCompanionMessage(std::move(turn));
    QString answer;
    try {
        while (true) {
            // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
            QCoro::Task<std::optional<CompanionStreamEvent>> reading = events->next();
            const std::optional<CompanionStreamEvent> event = co_await std::move(reading);
            if (!event)
                break;
            if (event->kind == CompanionStreamEvent::Kind::token)
                answer += event->text;
        }
    } catch (const CompanionConversationServiceError& error) {
        co_return screenReadFailure("failed",
                                    QStringLiteral("Could not read the screen: ") + error.errorDescription());
    } catch (const std::exception& error) {
        co_return screenReadFailure("failed", QStringLiteral("Could not read the screen: ") +
                                                  QString::fromUtf8(error.what()));
    }
    answer = answer.trimmed();
    if (answer.isEmpty())
        co_return screenReadFailure("failed", QStringLiteral("The screen answer was empty."));
    co_return MacAgentToolResult{
        true,
        QStringLiteral("completed"),
        answer,
        {{QStringLiteral("screenshotWidth"), QString::number(picture.payload->widthPx)},
         {QStringLiteral("screenshotHeight"), QString::number(picture.payload->heightPx)}},
        {}};
}

} // namespace plumora
