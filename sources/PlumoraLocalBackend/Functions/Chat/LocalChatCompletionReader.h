#pragma once

#include "PlumoraAppSupport/JsonFwd.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatStreamFrames.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace plumora {

// Reads a streamed chat-completions reply ("data: <chunk>" lines, "data: [DONE]" at the end)
// from an OpenAI-compatible server, whatever the chunking. Text pieces are handed on as their
// lines complete. Tool calls arrive in pieces keyed by their index (the id and name first, the
// arguments text spread over later chunks) and are joined; the reply ends at the end marker
// or at the first chunk that gives a finish reason. A line that is no JSON object, an error
// object from the server, an over-long line, or a body that stops before its end, fails it.
// A server that ignores the ask to stream answers with one completion object instead: that body
// is read whole at its end, its text handed on in one piece.
class LocalChatCompletionReader
{
public:
    struct Outcome
    {
        enum class Kind { finished, toolCall, failed };

        Kind kind = Kind::finished;
        // The first tool call the model asked for (toolCall only): the app runs one call per
        // request and asks again with its result, so the model repeats any others then.
        LocalChatToolCall call;
        // What went wrong (failed only), for the error frame; never the server's own text.
        QString failure;

        bool operator==(const Outcome&) const = default;
    };
    using TextSink = std::function<void(const QString&)>;

    static constexpr qsizetype maximumLineBytes = 1024 * 1024;

    // Reads the next bytes; returns the outcome once the reply has ended, and the same outcome
    // on every later call without reading further.
    std::optional<Outcome> feed(QByteArrayView bytes, const TextSink& onText);
    // The body ended: a reply that had not ended by then was cut.
    Outcome endOfBody(const TextSink& onText = {});

private:
    struct PartialCall
    {
        QString id;
        QString name;
        QString arguments;
    };

    void readLine(QByteArrayView line, const TextSink& onText);
    void readChunk(const Json& chunk, const TextSink& onText);
    void readWholeBody(const TextSink& onText);
    void collectCalls(const Json& calls);
    void end();
    void fail(QString failure);

    QByteArray m_line;
    // Decided by the body's first byte: "data:" lines, or one JSON object read at the end.
    enum class Form { undecided, events, wholeObject };
    Form m_form = Form::undecided;
    QByteArray m_wholeBody;
    std::map<int, PartialCall> m_calls;
    std::optional<Outcome> m_outcome;
};

} // namespace plumora
