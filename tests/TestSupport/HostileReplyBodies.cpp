#include "TestSupport/HostileReplyBodies.h"

#include <QFile>

#include <cstddef>

#include <unistd.h>

// The AddressSanitizer runtime's count of the heap bytes in use; absent without that runtime.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace plumora::testing {

std::int64_t residentMemoryBytes()
{
    // AddressSanitizer keeps freed blocks resident in its quarantine, so resident memory there
    // grows with everything freed; the heap bytes in use are what the process holds.
    if (__sanitizer_get_current_allocated_bytes)
        return std::int64_t(__sanitizer_get_current_allocated_bytes());
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

EndlessBody::EndlessBody(std::int64_t ceiling, qint64 chunkBytes)
    : m_stream(std::make_shared<LocalReplyStream>()), m_ceiling(ceiling), m_chunk(chunkBytes, ' ')
{
    // JSON whitespace: a client that parsed it would still be waiting for the value.
    m_chunk[0] = '[';
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &EndlessBody::writeChunk);
    connect(m_stream.get(), &LocalReplyStream::cancelled, &m_timer, &QTimer::stop);
}

ReplyFunction EndlessBody::reply(int status, QByteArray contentType)
{
    return [this, status, contentType](const RecordedRequest&) {
        m_baseline = residentMemoryBytes();
        m_timer.start();
        return ScriptedReply::live(m_stream, status, {{"Content-Type", contentType}});
    };
}

ScriptedReply EndlessBody::replyNow(int status, QByteArray contentType)
{
    return reply(status, std::move(contentType))(RecordedRequest{});
}

void EndlessBody::writeChunk()
{
    if (!m_stream->isOpen() || m_stream->isCancelled()) {
        m_timer.stop();
        return;
    }
    m_peakGrowth = std::max(m_peakGrowth, residentMemoryBytes() - m_baseline);
    // Writing on while the socket still holds what was written would grow the server's own
    // buffer, and the memory measured would be the server's rather than the reader's.
    if (m_stream->property(unsentBytesProperty).toLongLong() > 4 * m_chunk.size())
        return;
    m_stream->write(m_written == 0 ? m_chunk : QByteArray(m_chunk.size(), ' '));
    m_written += m_chunk.size();
    if (m_written >= m_ceiling) {
        m_timer.stop();
        m_stream->finish();
    }
}

::testing::AssertionResult EndlessBody::waitForEnd()
{
    if (waitUntil([this] { return clientLeft() || reachedCeiling(); }, std::chrono::seconds(60)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the endless body was still being read after " << m_written << " bytes";
}

DripBody::DripBody(std::chrono::milliseconds interval) : m_stream(std::make_shared<LocalReplyStream>())
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_stream->isCancelled()) {
            m_timer.stop();
            return;
        }
        m_stream->write(m_written == 0 ? "[" : " ");
        ++m_written;
    });
}

ReplyFunction DripBody::reply(int status, QByteArray contentType)
{
    return [this, status, contentType](const RecordedRequest&) {
        m_timer.start();
        return ScriptedReply::live(m_stream, status, {{"Content-Type", contentType}});
    };
}

ScriptedReply DripBody::replyNow(int status, QByteArray contentType)
{
    return reply(status, std::move(contentType))(RecordedRequest{});
}

::testing::AssertionResult DripBody::waitForAnotherByte()
{
    const std::int64_t before = m_written;
    if (waitUntil([&] { return m_written > before || clientLeft(); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no byte dripped";
}

} // namespace plumora::testing
