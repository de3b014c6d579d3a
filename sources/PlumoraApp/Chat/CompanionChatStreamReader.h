#pragma once

#include "PlumoraApp/Chat/CompanionChatStreamFrames.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace plumora {

// Reads one streamed reply of the chat function from its bytes, whatever the chunking. Only
// lines that begin with "data: " carry a frame, each on its own; a payload of exactly "[DONE]"
// ends the reply, an error frame or a tool-call frame stops it, a content chunk gives a token,
// and anything else is skipped. A line is read once its line feed arrives (a carriage return
// before it is dropped), so a character split across chunks is read whole; bytes that are not
// UTF-8 read as replacement characters and the frame is still read. A body that ends after a
// line feed without a stop has ended the reply too; one that ends inside a line was cut.
class CompanionChatStreamReader
{
public:
    // The end marker arrived.
    struct Finished
    {
        bool operator==(const Finished&) const = default;
    };
    using Stop = std::variant<Finished, CompanionConversationServiceError, ClientToolCallPending>;
    using TokenSink = std::function<void(const QString&)>;

    // Reads the next bytes and hands each token to `onToken` as its line completes. Returns how
    // the reply stopped once a stopping frame arrived; bytes after it are never read, and later
    // calls return the same stop at once.
    std::optional<Stop> feed(QByteArrayView bytes, const TokenSink& onToken);

    // Every token read so far, joined.
    const QString& textSoFar() const { return m_text; }
    const std::optional<Stop>& stop() const { return m_stop; }
    // Bytes after the last line feed wait for the rest of their line (none once stopped).
    bool isInsideLine() const { return !m_line.isEmpty(); }

    // The text of a content chunk's first choice; none for any other payload or empty content.
    static std::optional<QString> chunkContent(const Json& payload);

private:
    void readLine(QByteArrayView line, const TokenSink& onToken);

    QByteArray m_line;
    QString m_text;
    std::optional<Stop> m_stop;
};

} // namespace plumora
