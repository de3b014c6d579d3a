#pragma once

#include <QByteArray>
#include <QString>

namespace plumora {

// A tool call the model asked for, whole.
struct LocalChatToolCall
{
    QString id;
    QString name;
    QString arguments; // the arguments object as text, as the model wrote it

    bool operator==(const LocalChatToolCall&) const = default;
};

// The frames of the chat function's event stream, in the form the app's chat reader takes:
// one "data: <payload>" line and a blank line each. A text piece is a chat-completions chunk;
// a tool call, a failure and the end marker each end the reply for the reader.
namespace LocalChatStreamFrames {
QByteArray text(const QString& piece);
QByteArray toolCall(const LocalChatToolCall& call);
QByteArray done();
// An error frame the app reads as a failed request (not as a usage limit), `sentence` being
// what the person is shown as the reason.
QByteArray failure(const QString& sentence);

// The whole reply when no chat model answers: an error frame of its own code, so that no caller
// takes it for the model's words, whose message is the sentence naming the setting.
QByteArray noModelReply();
QString noModelSentence();
} // namespace LocalChatStreamFrames

} // namespace plumora
