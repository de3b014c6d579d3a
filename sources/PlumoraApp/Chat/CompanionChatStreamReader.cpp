#include "PlumoraApp/Chat/CompanionChatStreamReader.h"

#include "PlumoraAppSupport/JsonParsing.h"

namespace plumora {

namespace {

const QByteArrayView dataPrefix("data: ");

} // namespace

std::optional<CompanionChatStreamReader::Stop> CompanionChatStreamReader::feed(QByteArrayView bytes,
                                                                               const TokenSink& onToken)
{
    while (!m_stop && !bytes.isEmpty()) {
        const qsizetype feed = bytes.indexOf('\n');
        if (feed < 0) {
            m_line.append(bytes);
            break;
        }
        if (m_line.isEmpty()) {
            readLine(bytes.first(feed), onToken);
        } else {
            m_line.append(bytes.first(feed));
            const QByteArray line = std::exchange(m_line, QByteArray());
            readLine(line, onToken);
        }
        bytes = bytes.sliced(feed + 1);
    }
    if (m_stop)
        m_line.clear();
    return m_stop;
}

void CompanionChatStreamReader::readLine(QByteArrayView line, const TokenSink& onToken)
{
    if (line.endsWith('\r'))
        line.chop(1);
    if (!line.startsWith(dataPrefix))
        return;
    // Decoding with replacement characters keeps a frame whose bytes are not all UTF-8.
    const QByteArray payload = QString::fromUtf8(line.sliced(dataPrefix.size())).toUtf8();
    if (payload == "[DONE]") {
        m_stop = Finished{};
        return;
    }
    const Json json = parseJsonOrDiscarded(payload);
    if (json.is_discarded() || !json.is_object())
        return;
    if (const auto error = StreamErrorFrame::decode(json); error && error->type == QLatin1String("error")) {
        m_stop = CompanionChatStreamErrors::serviceError(*error);
        return;
    }
    if (auto call = ClientToolCallFrame::decode(json);
        call && call->type == QLatin1String("client_tool_call")) {
        m_stop = ClientToolCallPending{std::move(*call), m_text};
        return;
    }
    if (const auto content = chunkContent(json)) {
        m_text += *content;
        if (onToken)
            onToken(*content);
    }
}

std::optional<QString> CompanionChatStreamReader::chunkContent(const Json& payload)
{
    // Shaped like the chunk record: "choices" an array whose every element has a "delta"
    // object, "content" a string when present; only the first choice is read.
    const auto choices = payload.find("choices");
    if (choices == payload.end() || !choices->is_array() || choices->empty())
        return std::nullopt;
    std::optional<QString> first;
    bool isFirst = true;
    for (const Json& choice : *choices) {
        if (!choice.is_object())
            return std::nullopt;
        const auto delta = choice.find("delta");
        if (delta == choice.end() || !delta->is_object())
            return std::nullopt;
        const auto content = delta->find("content");
        if (content != delta->end() && !content->is_null() && !content->is_string())
            return std::nullopt;
        if (isFirst && content != delta->end() && content->is_string())
            first = QString::fromStdString(content->get<std::string>());
        isFirst = false;
    }
    if (!first || first->isEmpty())
        return std::nullopt;
    return first;
}

} // namespace plumora
