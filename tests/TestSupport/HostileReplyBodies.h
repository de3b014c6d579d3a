#pragma once

#include "TestSupport/LoopbackServer.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>

namespace plumora::testing {

// Bodies a hostile server sends, for clients that must bound what they read. Each answers one
// request (route it with `server.on(method, path, body.reply())`) and writes on the test's event
// loop, in real time, from the moment the request arrives until the client goes away.

// A body without end: `chunkBytes` every millisecond, and the growth of this process's resident
// memory above its size at the start, sampled as it goes. It finishes after `ceiling` bytes, so a
// client that never stops reading fails its test instead of exhausting the machine.
// What a reader may hold above its size bound, beyond the body itself (Qt's buffers, the process's
// own growth while the test runs), before a test calls its memory unbounded.
inline constexpr std::int64_t readerMemorySlack = 24 << 20;

class EndlessBody : public QObject
{
public:
    explicit EndlessBody(std::int64_t ceiling = std::int64_t(160) << 20, qint64 chunkBytes = 64 * 1024);

    ReplyFunction reply(int status = 200, QByteArray contentType = "application/json");
    // Starts writing now, for doubles that take a scripted reply: what is written before the
    // request arrives waits in the stream.
    ScriptedReply replyNow(int status = 200, QByteArray contentType = "application/json");
    std::int64_t written() const { return m_written; }
    bool clientLeft() const { return m_stream->isCancelled(); }
    bool reachedCeiling() const { return m_written >= m_ceiling; }
    std::int64_t peakMemoryGrowth() const { return m_peakGrowth; }
    // Waits until the client went away or the ceiling was reached.
    ::testing::AssertionResult waitForEnd();

private:
    void writeChunk();

    std::shared_ptr<LocalReplyStream> m_stream;
    QTimer m_timer;
    std::int64_t m_ceiling;
    QByteArray m_chunk;
    std::int64_t m_written = 0;
    std::int64_t m_baseline = 0;
    std::int64_t m_peakGrowth = 0;
};

// A body that trickles: one byte every `interval`, for ever.
class DripBody : public QObject
{
public:
    explicit DripBody(std::chrono::milliseconds interval = std::chrono::milliseconds(5));

    ReplyFunction reply(int status = 200, QByteArray contentType = "application/json");
    ScriptedReply replyNow(int status = 200, QByteArray contentType = "application/json");
    std::int64_t written() const { return m_written; }
    bool clientLeft() const { return m_stream->isCancelled(); }
    // Waits for the next byte to be sent.
    ::testing::AssertionResult waitForAnotherByte();

private:
    std::shared_ptr<LocalReplyStream> m_stream;
    QTimer m_timer;
    std::int64_t m_written = 0;
};

// This process's resident memory in bytes (under AddressSanitizer its heap bytes in use).
std::int64_t residentMemoryBytes();

} // namespace plumora::testing
