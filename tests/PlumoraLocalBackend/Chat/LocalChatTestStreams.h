#pragma once

#include "PlumoraAppSupport/Json.h"
#include "PlumoraLocalBackend/LocalHttp.h"
#include "TestSupport/EventLoopWait.h"

#include <QByteArray>
#include <QObject>

#include <memory>
#include <vector>

namespace plumora::testing {

// What a caller of the chat function receives: the body's bytes as they come, and how it ended.
class ChatReplyReceiver
{
public:
    explicit ChatReplyReceiver(const LocalReply& reply) : m_bytes(reply.body), m_stream(reply.stream)
    {
        if (!m_stream) {
            m_ended = true;
            return;
        }
        QObject::connect(m_stream.get(), &LocalReplyStream::bytesWritten, &m_context,
                         [this](const QByteArray& bytes) { m_bytes += bytes; });
        QObject::connect(m_stream.get(), &LocalReplyStream::finished, &m_context, [this] { m_ended = true; });
        QObject::connect(m_stream.get(), &LocalReplyStream::aborted, &m_context, [this] {
            m_ended = true;
            m_aborted = true;
        });
        m_stream->attach();
    }

    bool waitForEnd(std::chrono::milliseconds timeout = defaultWaitTimeout)
    {
        return waitUntil([this] { return m_ended; }, timeout);
    }
    bool waitForFrames(std::size_t count)
    {
        return waitUntil([this, count] { return frames().size() >= count; });
    }
    bool aborted() const { return m_aborted; }
    LocalReplyStream* stream() const { return m_stream.get(); }

    // Each "data: " payload: the JSON it holds, or the text "[DONE]".
    std::vector<Json> frames() const
    {
        std::vector<Json> frames;
        for (const QByteArray& event : m_bytes.split('\n')) {
            if (!event.startsWith("data: "))
                continue;
            const QByteArray payload = event.mid(6);
            frames.push_back(payload == "[DONE]" ? Json("[DONE]") : Json::parse(payload.toStdString()));
        }
        return frames;
    }

private:
    QByteArray m_bytes;
    std::shared_ptr<LocalReplyStream> m_stream;
    bool m_ended = false;
    bool m_aborted = false;
    // Ends the connections when the receiver goes.
    QObject m_context;
};

inline Json textFrame(const char* text)
{
    return Json::parse(R"({"object":"chat.completion.chunk","choices":[{"index":0,"delta":{"content":""}}]})")
        .patch(Json::array({{{"op", "replace"}, {"path", "/choices/0/delta/content"}, {"value", text}}}));
}

} // namespace plumora::testing
