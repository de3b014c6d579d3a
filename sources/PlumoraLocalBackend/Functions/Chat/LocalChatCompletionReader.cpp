#include "PlumoraLocalBackend/Functions/Chat/LocalChatCompletionReader.h"

#include "PlumoraAppSupport/JsonParsing.h"

#include <QUuid>

namespace plumora {

namespace {

QString chunkText(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                       : QString();
}

} // namespace

std::optional<LocalChatCompletionReader::Outcome> LocalChatCompletionReader::feed(QByteArrayView bytes,
                                                                                  const TextSink& onText)
{
    if (m_form == Form::undecided) {
        const QByteArrayView trimmed = bytes.trimmed();
        if (!trimmed.isEmpty())
            m_form = trimmed.startsWith('{') ? Form::wholeObject : Form::events;
    }
    if (m_form == Form::wholeObject) {
        if (!m_outcome) {
            m_wholeBody.append(bytes);
            if (m_wholeBody.size() > maximumLineBytes)
                fail(QStringLiteral("The chat model sent a reply too long to read."));
        }
        return m_outcome;
    }
    while (!m_outcome && !bytes.isEmpty()) {
        const qsizetype feed = bytes.indexOf('\n');
        if (feed < 0) {
            m_line.append(bytes);
            if (m_line.size() > maximumLineBytes)
                fail(QStringLiteral("The chat model sent a line too long to read."));
            break;
        }
        m_line.append(bytes.first(feed));
        const QByteArray line = std::exchange(m_line, QByteArray());
        readLine(line, onText);
        bytes = bytes.sliced(feed + 1);
    }
    return m_outcome;
}

LocalChatCompletionReader::Outcome LocalChatCompletionReader::endOfBody(const TextSink& onText)
{
    if (!m_outcome && m_form == Form::wholeObject)
        readWholeBody(onText);
    if (!m_outcome && !m_line.isEmpty()) {
        const QByteArray line = std::exchange(m_line, QByteArray());
        readLine(line, {});
    }
    if (!m_outcome)
        fail(QStringLiteral("The chat model's reply broke off."));
    return *m_outcome;
}

void LocalChatCompletionReader::readLine(QByteArrayView line, const TextSink& onText)
{
    if (line.endsWith('\r'))
        line.chop(1);
    // Comments (": keep-alive"), "event:" and "id:" lines carry nothing here.
    if (!line.startsWith("data:"))
        return;
    QByteArrayView payload = line.sliced(5);
    if (payload.startsWith(' '))
        payload = payload.sliced(1);
    if (payload == "[DONE]") {
        end();
        return;
    }
    const Json chunk = parseJsonOrDiscarded(payload);
    if (chunk.is_discarded() || !chunk.is_object()) {
        fail(QStringLiteral("The chat model sent a line that could not be read."));
        return;
    }
    if (chunk.contains("error")) {
        fail(QStringLiteral("The chat model reported an error while answering."));
        return;
    }
    readChunk(chunk, onText);
}

void LocalChatCompletionReader::readChunk(const Json& chunk, const TextSink& onText)
{
    const auto choices = chunk.find("choices");
    // A chunk without choices (usage totals) carries no text.
    if (choices == chunk.end() || !choices->is_array() || choices->empty() || !(*choices)[0].is_object())
        return;
    const Json& choice = (*choices)[0];
    if (const auto delta = choice.find("delta"); delta != choice.end() && delta->is_object()) {
        if (const QString text = chunkText(*delta, "content"); !text.isEmpty() && onText)
            onText(text);
        if (const auto calls = delta->find("tool_calls"); calls != delta->end())
            collectCalls(*calls);
    }
    if (const auto reason = choice.find("finish_reason"); reason != choice.end() && !reason->is_null())
        end();
}

void LocalChatCompletionReader::collectCalls(const Json& calls)
{
    if (!calls.is_array())
        return;
    int position = 0;
    for (const Json& piece : calls) {
        const int listed = position++;
        if (!piece.is_object())
            continue;
        // A streamed piece names its call's index; a whole message lists its calls in order.
        const auto index = piece.find("index");
        PartialCall& call =
            m_calls[index != piece.end() && index->is_number_integer() ? index->get<int>() : listed];
        // The id and name come once, in the call's first piece; a server that repeats
        // them in later pieces must not double them.
        if (call.id.isEmpty())
            call.id = chunkText(piece, "id");
        if (const auto function = piece.find("function"); function != piece.end() && function->is_object()) {
            if (call.name.isEmpty())
                call.name = chunkText(*function, "name");
            call.arguments += chunkText(*function, "arguments");
        }
    }
}

void LocalChatCompletionReader::readWholeBody(const TextSink& onText)
{
    const Json body = parseJsonOrDiscarded(m_wholeBody);
    m_wholeBody.clear();
    if (body.is_discarded() || !body.is_object()) {
        fail(QStringLiteral("The chat model's reply could not be read."));
        return;
    }
    if (body.contains("error")) {
        fail(QStringLiteral("The chat model reported an error while answering."));
        return;
    }
    const auto choices = body.find("choices");
    if (choices == body.end() || !choices->is_array() || choices->empty() || !(*choices)[0].is_object()) {
        fail(QStringLiteral("The chat model's reply held no answer."));
        return;
    }
    const Json& choice = (*choices)[0];
    const auto message = choice.find("message");
    if (message == choice.end() || !message->is_object()) {
        fail(QStringLiteral("The chat model's reply held no answer."));
        return;
    }
    if (const QString text = chunkText(*message, "content"); !text.isEmpty() && onText)
        onText(text);
    if (const auto calls = message->find("tool_calls"); calls != message->end())
        collectCalls(*calls);
    end();
}

void LocalChatCompletionReader::end()
{
    for (const auto& [index, call] : m_calls) {
        if (call.name.isEmpty())
            continue;
        // Some servers leave the id out; the app needs one to answer the call.
        const QString id = call.id.isEmpty()
                               ? QStringLiteral("call_") + QUuid::createUuid().toString(QUuid::Id128)
                               : call.id;
        m_outcome = Outcome{Outcome::Kind::toolCall, LocalChatToolCall{id, call.name, call.arguments}, {}};
        return;
    }
    m_outcome = Outcome{};
}

void LocalChatCompletionReader::fail(QString failure)
{
    m_outcome = Outcome{Outcome::Kind::failed, {}, std::move(failure)};
}

} // namespace plumora
