#include "TestSupport/ErrorReportServiceDouble.h"

#include <stdexcept>

namespace plumora::testing {

namespace {

// Parses "<header>\n(<item header>\n<payload>\n)*"; a payload is "length" bytes when the item
// header gives one, else up to the next line break.
std::optional<ReceivedEnvelope> parseEnvelope(const RecordedRequest& request, std::string& problem)
{
    const QByteArray& body = request.body;
    qsizetype position = 0;
    auto nextLine = [&]() -> std::optional<QByteArray> {
        if (position >= body.size())
            return std::nullopt;
        qsizetype end = body.indexOf('\n', position);
        if (end < 0)
            end = body.size();
        QByteArray line = body.mid(position, end - position);
        position = end + 1;
        return line;
    };
    ReceivedEnvelope envelope;
    envelope.request = request;
    try {
        const auto header = nextLine();
        if (!header) {
            problem = "empty body";
            return std::nullopt;
        }
        envelope.header = parseJson(*header);
        while (auto itemHeaderLine = nextLine()) {
            if (itemHeaderLine->isEmpty())
                continue;
            ReceivedEnvelope::Item item;
            item.header = parseJson(*itemHeaderLine);
            if (item.header.contains("length")) {
                const auto length = item.header["length"].get<qsizetype>();
                if (position + length > body.size()) {
                    problem = "an item is shorter than its length";
                    return std::nullopt;
                }
                item.payload = body.mid(position, length);
                position += length;
                if (position < body.size() && body[position] == '\n')
                    ++position;
            } else {
                item.payload = nextLine().value_or(QByteArray());
            }
            envelope.items.push_back(std::move(item));
        }
    } catch (const std::exception& error) {
        problem = error.what();
        return std::nullopt;
    }
    return envelope;
}

} // namespace

Json ReceivedEnvelope::event() const
{
    for (const Item& item : items)
        if (item.header.value("type", "") == "event")
            return parseJson(item.payload);
    throw std::runtime_error("the envelope holds no event");
}

ErrorReportServiceDouble::ErrorReportServiceDouble(QString projectId, QString publicKey)
    : m_projectId(std::move(projectId)), m_publicKey(std::move(publicKey))
{
    m_server.on("POST", envelopePath(), [this](const RecordedRequest& request) { return answer(request); });
}

QString ErrorReportServiceDouble::dsn() const
{
    return QStringLiteral("http://%1@127.0.0.1:%2/%3").arg(m_publicKey).arg(m_server.port()).arg(m_projectId);
}

QString ErrorReportServiceDouble::envelopePath() const
{
    return QStringLiteral("/api/%1/envelope/").arg(m_projectId);
}

void ErrorReportServiceDouble::answerWith(ScriptedReply reply, Repeat repeat)
{
    m_scripted.emplace_back(std::move(reply), repeat);
}

ScriptedReply ErrorReportServiceDouble::answer(const RecordedRequest& request)
{
    if (!m_scripted.empty()) {
        ScriptedReply reply = m_scripted.front().first;
        if (m_scripted.front().second == Repeat::once)
            m_scripted.pop_front();
        return reply;
    }
    std::string problem;
    const auto envelope = parseEnvelope(request, problem);
    if (!envelope)
        return ScriptedReply::json({{"detail", "invalid envelope: " + problem}}, 400);
    return ScriptedReply::json({{"id", envelope->header.value("event_id", "")}});
}

std::vector<ReceivedEnvelope> ErrorReportServiceDouble::envelopes() const
{
    std::vector<ReceivedEnvelope> received;
    for (const RecordedRequest& request : m_server.requestsTo(envelopePath())) {
        std::string problem;
        if (auto envelope = parseEnvelope(request, problem))
            received.push_back(std::move(*envelope));
        else
            ADD_FAILURE() << "The error-report double received a malformed envelope: " << problem;
    }
    return received;
}

::testing::AssertionResult ErrorReportServiceDouble::waitForEnvelopes(std::size_t count,
                                                                      std::chrono::milliseconds timeout)
{
    if (waitUntil([&] { return m_server.requestsTo(envelopePath()).size() >= count; }, timeout))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "The error-report double received " << m_server.requestsTo(envelopePath()).size() << " of "
           << count << " envelopes within " << timeout.count() << " ms";
}

} // namespace plumora::testing
