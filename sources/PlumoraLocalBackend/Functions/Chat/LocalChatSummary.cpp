#include "PlumoraLocalBackend/Functions/Chat/LocalChatSummary.h"

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/JsonParsing.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatLogging.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatModel.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace plumora {

namespace {

const char* const summaryInstruction =
    "Summarise this conversation between the user and their companion for the companion's memory, "
    "in a few sentences: what the user said, asked or told about themselves, and where the "
    "conversation was left. Answer with the summary only.";

// The text of the first choice's message, or none when the body is not a completion.
std::optional<QString> answerText(const QByteArray& body)
{
    const Json completion = parseJsonOrDiscarded(body);
    if (!completion.is_object())
        return std::nullopt;
    const auto choices = completion.find("choices");
    if (choices == completion.end() || !choices->is_array() || choices->empty())
        return std::nullopt;
    const Json& choice = choices->front();
    const auto message = choice.is_object() ? choice.find("message") : choice.end();
    if (!choice.is_object() || message == choice.end() || !message->is_object())
        return std::nullopt;
    const auto content = message->find("content");
    if (content == message->end() || !content->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(content->get<std::string>()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

Json localChatSummaryRequest(const QString& model, const QString& messagesText, int maximumTokens)
{
    Json request = Json::object();
    request["model"] = model;
    request["messages"] = Json::array({{{"role", "system"}, {"content", summaryInstruction}},
                                       {{"role", "user"}, {"content", messagesText}}});
    request["stream"] = false;
    request["max_tokens"] = maximumTokens;
    return request;
}

QCoro::Task<std::optional<QString>> localChatSummary(LocalChatModel& model, QNetworkAccessManager& network,
                                                     Clock& clock, QString messagesText,
                                                     LocalChatSummaryBounds bounds)
{
    Json request = localChatSummaryRequest(QString(), messagesText, bounds.maximumTokens);
    co_return co_await localChatAnswer(model, network, clock, std::move(request), bounds);
}

QCoro::Task<LocalChatCompletion> localChatCompletion(LocalChatModel& model, QNetworkAccessManager& network,
                                                     Clock& clock, Json completionRequest,
                                                     LocalChatSummaryBounds bounds)
{
    const std::optional<LocalChatEndpoint> endpoint = co_await model.endpoint();
    if (!endpoint)
        co_return LocalChatCompletion{LocalChatCompletion::Failure::noModel, {}};

    QNetworkRequest request(endpoint->completionsUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    model.authorize(request);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    Json body = std::move(completionRequest);
    body["model"] = endpoint->model;
    body["stream"] = false;
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        network.post(request, QByteArray::fromStdString(body.dump())), [](QNetworkReply* sent) {
            sent->disconnect();
            sent->abort();
            sent->deleteLater();
        });
    QNetworkReply* raw = reply.get();

    QString overrun;
    ClockTimer deadline(clock);
    deadline.start(bounds.maximumDuration, [raw, &overrun] {
        overrun = QStringLiteral("it took too long");
        raw->abort();
    });
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                     [raw, &overrun, limit = bounds.maximumBytes](qint64 received, qint64) {
                         if (received <= limit || !overrun.isEmpty())
                             return;
                         overrun = QStringLiteral("its answer was too long");
                         raw->abort();
                     });
    co_await raw;
    deadline.stop();

    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!overrun.isEmpty() || raw->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        qCInfo(lcLocalChat).noquote()
            << "the chat model did not answer:"
            << (overrun.isEmpty() ? QStringLiteral("status %1, %2").arg(status).arg(raw->errorString())
                                  : overrun);
        co_return LocalChatCompletion{LocalChatCompletion::Failure::failed, {}};
    }
    co_return LocalChatCompletion{LocalChatCompletion::Failure::none, raw->read(bounds.maximumBytes + 1)};
}

QCoro::Task<std::optional<QString>> localChatAnswer(LocalChatModel& model, QNetworkAccessManager& network,
                                                    Clock& clock, Json completionRequest,
                                                    LocalChatSummaryBounds bounds)
{
    const LocalChatCompletion completion =
        co_await localChatCompletion(model, network, clock, std::move(completionRequest), bounds);
    if (completion.failure != LocalChatCompletion::Failure::none)
        co_return std::nullopt;
    std::optional<QString> text = answerText(completion.body);
    if (!text)
        qCInfo(lcLocalChat) << "the chat model's answer held no text";
    co_return text;
}

} // namespace plumora
