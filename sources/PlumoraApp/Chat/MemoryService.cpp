#include "PlumoraApp/Chat/MemoryService.h"

#include "PlumoraApp/Chat/ChatStreamLogging.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendSession.h"

#include <algorithm>

namespace plumora {

PlumoraMemoryServicing::~PlumoraMemoryServicing() = default;

namespace {

bool isConversationLine(const PersistedChatMessage& message)
{
    return message.role == QLatin1String(PersistedChatRole::user) ||
           message.role == QLatin1String(PersistedChatRole::assistant);
}

} // namespace

QCoro::Task<bool> DisabledMemoryService::submitBatchIfNeeded(qint64, std::vector<PersistedChatMessage>, int,
                                                             QString, QString)
{
    co_return false;
}

MemoryWriter::MemoryWriter(Parts parts)
    : m_client(std::move(parts.client)), m_clock(parts.clock), m_diagnostics(parts.diagnostics)
{
}

Json MemoryWriter::requestBody(const std::vector<PersistedChatMessage>& messages, const QDateTime& now)
{
    Json entries = Json::array();
    QDateTime newest;
    for (const PersistedChatMessage& message : messages) {
        Json entry = Json::object();
        entry["role"] = message.role;
        entry["content"] = message.content;
        entries.push_back(std::move(entry));
        if (message.createdAt.isValid() && (!newest.isValid() || message.createdAt > newest))
            newest = message.createdAt;
    }
    Json body = Json::object();
    body["messages"] = std::move(entries);
    body["eventTimeUtc"] =
        (newest.isValid() ? newest : now).toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    return body;
}

QCoro::Task<bool> MemoryWriter::storeBatch(std::vector<PersistedChatMessage> messages)
{
    if (!m_client || messages.empty())
        co_return false;
    if (!m_client->session().isSignedIn()) {
        qCWarning(lcMemoryWriter, "Batch store error: %s", "no signed-in session");
        co_return false;
    }
    BackendHttpRequest request = BackendHttpRequest::json("POST", QString::fromLatin1(functionPath),
                                                          requestBody(messages, m_clock.now()));
    request.timeout = requestTimeout;
    std::optional<int> failedStatus;
    try {
        const BackendHttpReply reply = co_await m_client->send(std::move(request));
        if (reply.status == 200)
            co_return true;
        failedStatus = reply.status;
    } catch (const BackendError& error) {
        if (!error.status()) {
            qCWarning(lcMemoryWriter, "Batch store error: %s", qUtf8Printable(error.description()));
            co_return false;
        }
        failedStatus = error.status();
    }
    qCWarning(lcMemoryWriter, "Batch store failed: HTTP %d", *failedStatus);
    if (m_diagnostics)
        m_diagnostics->record(
            PlumoraDiagnosticsLogLevel::error, QStringLiteral("memory"),
            QStringLiteral("memory_batch_store_failed"),
            DiagnosticsMetadata{{QStringLiteral("status"), QString::number(*failedStatus)}});
    co_return false;
}

MemoryService::MemoryService(std::unique_ptr<MemoryWriter> writer, UserDefaults& defaults)
    : m_writer(std::move(writer)), m_defaults(defaults)
{
}

QString MemoryService::markKey(const QString& userKey, const QString& companionID)
{
    return QString::fromLatin1(markKeyPrefix) + userKey + u'.' + companionID;
}

QCoro::Task<bool> MemoryService::submitBatchIfNeeded(qint64 snapshotSequence,
                                                     std::vector<PersistedChatMessage> messages,
                                                     int batchSize, QString userKey, QString companionID)
{
    const QString key = markKey(userKey, companionID);
    qint64 lastSubmitted = std::max<qint64>(m_defaults.integer(key).value_or(-1), -1);
    if (const auto optimistic = m_optimisticMarks.find(key); optimistic != m_optimisticMarks.end())
        lastSubmitted = std::max(lastSubmitted, optimistic->second);
    if (snapshotSequence - lastSubmitted < batchSize)
        co_return false;

    std::vector<PersistedChatMessage> pending;
    for (PersistedChatMessage& message : messages) {
        if (message.localSequence > lastSubmitted && isConversationLine(message))
            pending.push_back(std::move(message));
    }
    if (pending.empty())
        co_return false;
    qint64 newMark = pending.front().localSequence;
    for (const PersistedChatMessage& message : pending)
        newMark = std::max(newMark, message.localSequence);
    m_optimisticMarks[key] = newMark;

    const bool stored = co_await m_writer->storeBatch(std::move(pending));
    // A newer mark written meanwhile is never lowered.
    if (stored && m_defaults.integer(key).value_or(-1) < newMark)
        m_defaults.setInteger(key, newMark);
    if (const auto optimistic = m_optimisticMarks.find(key);
        optimistic != m_optimisticMarks.end() && optimistic->second == newMark)
        m_optimisticMarks.erase(optimistic);
    co_return stored;
}

} // namespace plumora
