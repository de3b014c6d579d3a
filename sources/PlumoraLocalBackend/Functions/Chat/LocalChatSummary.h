#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/JsonFwd.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QNetworkAccessManager;

namespace plumora {

class LocalChatModel;

// How long the chat model may take over a summary and how much it may answer. The app gives
// up on a summary after 15 seconds, so the time bound leaves room for finding the model and
// for the summary built without one.
struct LocalChatSummaryBounds
{
    Duration maximumDuration = std::chrono::seconds(10);
    qint64 maximumBytes = 64 * 1024;
    int maximumTokens = 256;
};

// The chat-completions request (not streamed) that asks `model` to summarise `messagesText`
// for the companion's memory.
Json localChatSummaryRequest(const QString& model, const QString& messagesText, int maximumTokens);

// The chat model's summary of `messagesText`. None when no model answers, or when the request
// fails, runs past the bounds or comes back without text. Main thread.
QCoro::Task<std::optional<QString>> localChatSummary(LocalChatModel& model, QNetworkAccessManager& network,
                                                     Clock& clock, QString messagesText,
                                                     LocalChatSummaryBounds bounds = {});
// A chat-completions request answered whole (not streamed): the server's body, or why there is none.
struct LocalChatCompletion
{
    enum class Failure { none, noModel, failed };
    Failure failure = Failure::none;
    QByteArray body;
};
// Posts `completionRequest` with the endpoint's model and "stream": false, within the bounds.
QCoro::Task<LocalChatCompletion> localChatCompletion(LocalChatModel& model, QNetworkAccessManager& network,
                                                     Clock& clock, Json completionRequest,
                                                     LocalChatSummaryBounds bounds);

// The text the chat model answers to `completionRequest` (its messages and options; the model and
// "stream": false are set here). None as for a summary.
QCoro::Task<std::optional<QString>> localChatAnswer(LocalChatModel& model, QNetworkAccessManager& network,
                                                    Clock& clock, Json completionRequest,
                                                    LocalChatSummaryBounds bounds = {});

} // namespace plumora
