#pragma once

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/LoopbackServer.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <vector>

namespace plumora::testing {

// One scripted answer of the chat function: a status, and for a 2xx status the body's bytes in
// pieces, each sent as it stands after its wait, so a frame can be split anywhere (even inside
// a character), paused, and the connection cut before the end.
struct ChatStreamScript
{
    int status = 200;
    // The body of an answer with a status of 400 or more.
    Json errorBody = Json::object();
    std::vector<ServerSentEvent> pieces;
    StreamEnd end = StreamEnd::finish;

    // One "data: <payload>" line and its blank line per payload, each its own piece.
    static ChatStreamScript frames(const std::vector<QByteArray>& payloads);
    static ChatStreamScript failing(int status, Json body = Json::object());

    // The same bytes cut into pieces of `size` bytes, each sent `gap` after the one before.
    ChatStreamScript splitEvery(int size, std::chrono::milliseconds gap = std::chrono::milliseconds(5)) const;
    // Waits `wait` before piece `index`.
    ChatStreamScript pauseBefore(std::size_t index, std::chrono::milliseconds wait) const;
    // The pieces, then the start of a frame whose line never ends.
    ChatStreamScript endingInsideALine() const;
    // Closes the connection inside a line after the pieces, instead of ending the body. Qt does
    // not always report a chunked body cut short; the broken line shows the cut either way.
    ChatStreamScript cut() const;

    QByteArray bytes() const;
};

// Payloads of the chat stream's frames.
namespace ChatFrames {
QByteArray delta(const QString& text);
QByteArray toolCall(const QString& id, const QString& name, const QString& arguments);
QByteArray error(const Json& frame);
inline QByteArray done()
{
    return "[DONE]";
}
} // namespace ChatFrames

} // namespace plumora::testing
