#include "PlumoraApp/Chat/ShortTermMemoryService.h"

#include "PlumoraApp/Chat/ChatHistoryCrypto.h"
#include "PlumoraApp/Chat/ChatHistoryKeychain.h"
#include "PlumoraApp/Chat/ChatStreamLogging.h"
#include "PlumoraApp/Chat/ChatTextCharacters.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/JsonParsing.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <algorithm>

namespace plumora {

ChatSummarySeal::~ChatSummarySeal() = default;

QCoro::Task<bool> ChatSummarySeal::prepare()
{
    co_return true;
}

QCoro::Task<bool> ChatHistorySummarySeal::prepare()
{
    if (!m_key)
        m_key = co_await m_keychain.encryptionKey();
    co_return m_key.has_value();
}

std::optional<QByteArray> ChatHistorySummarySeal::seal(const QByteArray& plain,
                                                       const QByteArray& associatedData) const
{
    if (!m_key)
        return std::nullopt;
    return ChatHistoryCrypto::seal(*m_key, plain, associatedData);
}

std::optional<QByteArray> ChatHistorySummarySeal::open(const QByteArray& sealed,
                                                       const QByteArray& associatedData) const
{
    if (!m_key)
        return std::nullopt;
    return ChatHistoryCrypto::open(*m_key, sealed, associatedData);
}
PlumoraShortTermMemoryServicing::~PlumoraShortTermMemoryServicing() = default;

namespace {

QString entryKey(const char* prefix, const QString& userKey, const QString& companionID)
{
    return QString::fromLatin1(prefix) + userKey + u'.' + companionID;
}

bool isSummarizedLine(const PersistedChatMessage& message)
{
    return message.role == QLatin1String(PersistedChatRole::user) ||
           message.role == QLatin1String(PersistedChatRole::assistant);
}

// Clears the flag on every way out of a summary.
class SummarizingScope
{
public:
    explicit SummarizingScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~SummarizingScope() { m_flag = false; }
    SummarizingScope(const SummarizingScope&) = delete;
    SummarizingScope& operator=(const SummarizingScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

QCoro::Task<> DisabledShortTermMemoryService::summarizeIfNeeded(std::vector<PersistedChatMessage>, int,
                                                                QString, QString)
{
    co_return;
}

ShortTermMemoryService::ShortTermMemoryService(Parts parts) : m_parts(std::move(parts)) {}

QString ShortTermMemoryService::conversationText(const std::vector<PersistedChatMessage>& window)
{
    QStringList lines;
    for (const PersistedChatMessage& message : window) {
        const char* speaker = message.role == QLatin1String(PersistedChatRole::user) ? "User" : "Assistant";
        lines.push_back(QString::fromLatin1(speaker) + QStringLiteral(": ") + message.content);
    }
    const QString text = lines.join(u'\n');
    const QList<qsizetype> boundaries = ChatTextCharacters::boundaries(text);
    // The boundaries end with the text's length: more than maxTextLength + 1 means too long.
    if (boundaries.size() > maxTextLength + 1)
        return text.left(boundaries[maxTextLength]);
    return text;
}

QCoro::Task<> ShortTermMemoryService::summarizeIfNeeded(std::vector<PersistedChatMessage> canonicalMessages,
                                                        int windowSize, QString userKey, QString companionID)
{
    qint64 latest = -1;
    for (const PersistedChatMessage& message : canonicalMessages)
        latest = std::max(latest, message.localSequence);
    const qint64 lastSummarized = std::max<qint64>(
        m_parts.defaults.integer(entryKey(markKeyPrefix, userKey, companionID)).value_or(-1), -1);
    if (latest - lastSummarized < windowSize || m_isSummarizing)
        co_return;
    if (m_parts.featureFlags.memory != PlumoraFeatureAvailability::enabled)
        co_return;
    const SummarizingScope scope(m_isSummarizing);
    if (!m_parts.client)
        co_return;

    std::vector<PersistedChatMessage> candidates;
    for (PersistedChatMessage& message : canonicalMessages) {
        if (message.localSequence > lastSummarized && isSummarizedLine(message))
            candidates.push_back(std::move(message));
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.localSequence < b.localSequence; });
    if (candidates.size() > std::size_t(std::max(windowSize, 0)))
        candidates.resize(std::size_t(std::max(windowSize, 0)));
    if (candidates.empty())
        co_return;
    co_await summarize(std::move(candidates), std::move(userKey), std::move(companionID));
}

QCoro::Task<> ShortTermMemoryService::summarize(std::vector<PersistedChatMessage> window, QString userKey,
                                                QString companionID)
{
    if (!m_parts.client->session().isSignedIn()) {
        qCWarning(lcShortTermMemory, "Summarize error: %s", "no signed-in session");
        co_return;
    }
    Json body = Json::object();
    body["messages_text"] = conversationText(window);
    BackendHttpReply reply;
    try {
        BackendHttpRequest request =
            BackendHttpRequest::json("POST", QString::fromLatin1(functionPath), body);
        request.timeout = requestTimeout;
        reply = co_await m_parts.client->send(std::move(request));
    } catch (const BackendError& error) {
        if (!error.status()) {
            qCWarning(lcShortTermMemory, "Summarize error: %s", qUtf8Printable(error.description()));
            co_return;
        }
        reply.status = *error.status();
    }
    if (reply.status != 200) {
        qCWarning(lcShortTermMemory, "Summarize failed: HTTP %d", reply.status);
        if (m_parts.diagnostics)
            m_parts.diagnostics->record(
                PlumoraDiagnosticsLogLevel::warning, QStringLiteral("memory"),
                QStringLiteral("summarize_failed"),
                DiagnosticsMetadata{{QStringLiteral("status"), QString::number(reply.status)}});
        co_return;
    }
    const Json answer = parseJsonOrDiscarded(reply.body);
    if (answer.is_discarded()) {
        qCWarning(lcShortTermMemory, "Summarize error: %s", "the reply is not JSON");
        co_return;
    }
    const auto summary = answer.is_object() ? answer.find("summary") : answer.end();
    if (!answer.is_object() || summary == answer.end() || !summary->is_string()) {
        qCWarning(lcShortTermMemory, "Summarize response missing 'summary' field");
        co_return;
    }
    const QString summaryKey = entryKey(summaryKeyPrefix, userKey, companionID);
    bool sealReady = false;
    if (m_parts.seal)
        sealReady = co_await m_parts.seal->prepare();
    const std::optional<QByteArray> sealed =
        sealReady
            ? m_parts.seal->seal(QByteArray::fromStdString(summary->get<std::string>()), summaryKey.toUtf8())
            : std::nullopt;
    if (!sealed) {
        // Kept nowhere rather than in the clear; the same lines are summarised again later.
        qCWarning(lcShortTermMemory, "Summarize error: %s", "the chat history key is unavailable");
        co_return;
    }
    m_parts.defaults.setString(summaryKey, QString::fromLatin1(sealed->toBase64()));
    qint64 mark = window.front().localSequence;
    for (const PersistedChatMessage& message : window)
        mark = std::max(mark, message.localSequence);
    m_parts.defaults.setInteger(entryKey(markKeyPrefix, userKey, companionID), mark);
}

std::optional<QString> ShortTermMemoryService::currentSummary(const QString& userKey,
                                                              const QString& companionID) const
{
    const QString summaryKey = entryKey(summaryKeyPrefix, userKey, companionID);
    const std::optional<QString> stored = m_parts.defaults.string(summaryKey);
    if (!stored || !m_parts.seal)
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const std::optional<QByteArray> plain = m_parts.seal->open(*decoded, summaryKey.toUtf8());
    if (!plain)
        return std::nullopt;
    return QString::fromUtf8(*plain);
}

} // namespace plumora
