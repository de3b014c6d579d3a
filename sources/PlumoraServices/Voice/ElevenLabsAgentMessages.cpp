#include "PlumoraServices/Voice/ElevenLabsAgentMessages.h"

#include "PlumoraAppSupport/JsonParsing.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace plumora::ElevenLabsAgentWire {

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// A member of `object` of the given JSON type, else none.
const Json* memberOf(const Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<QString> stringMember(const Json& object, const char* key)
{
    const Json* value = memberOf(object, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

std::optional<CompanionTimedTextAlignment> alignmentOf(const Json& event)
{
    const Json* alignment = memberOf(event, "alignment");
    if (!alignment || !alignment->is_object())
        return std::nullopt;
    const Json* chars = memberOf(*alignment, "chars");
    const Json* starts = memberOf(*alignment, "char_start_times_ms");
    const Json* durations = memberOf(*alignment, "char_durations_ms");
    if (!chars || !starts || !durations || !chars->is_array() || !starts->is_array() ||
        !durations->is_array())
        return std::nullopt;
    if (chars->empty() || chars->size() != starts->size() || chars->size() != durations->size())
        return std::nullopt;
    CompanionTimedTextAlignment result;
    try {
        for (std::size_t index = 0; index < chars->size(); ++index) {
            if (!(*chars)[index].is_string())
                return std::nullopt;
            const auto start = decodeInteger<std::int64_t>((*starts)[index]);
            const auto duration = decodeInteger<std::int64_t>((*durations)[index]);
            result.characters.push_back(QString::fromStdString((*chars)[index].get<std::string>()));
            result.characterStartTimesSeconds.push_back(double(start) / 1000.0);
            result.characterEndTimesSeconds.push_back(double(start + duration) / 1000.0);
        }
    } catch (const JsonDecodeError&) {
        return std::nullopt;
    }
    return result;
}

ElevenLabsAgentMessage ignored()
{
    return {};
}

} // namespace

Json conversationInitiation(const std::optional<ElevenLabsConversationOverrides>& overrides)
{
    Json message{{"type", "conversation_initiation_client_data"}};
    if (!overrides)
        return message;
    Json agent = Json::object();
    Json tts = Json::object();
    if (overrides->prompt) {
        const QString prompt = overrides->prompt->trimmed();
        if (!prompt.isEmpty())
            agent["prompt"] = Json{{"prompt", utf8(prompt)}};
    }
    if (overrides->voiceID) {
        const QString voice = overrides->voiceID->trimmed();
        if (!voice.isEmpty())
            tts["voice_id"] = utf8(voice);
    }
    if (overrides->speed)
        tts["speed"] = *overrides->speed;
    if (overrides->stability)
        tts["stability"] = *overrides->stability;
    if (overrides->similarityBoost)
        tts["similarity_boost"] = *overrides->similarityBoost;
    Json config = Json::object();
    if (!agent.empty())
        config["agent"] = std::move(agent);
    if (!tts.empty())
        config["tts"] = std::move(tts);
    if (!config.empty())
        message["conversation_config_override"] = std::move(config);
    if (overrides->dynamicVariables && !overrides->dynamicVariables->empty()) {
        Json variables = Json::object();
        for (const auto& [name, value] : *overrides->dynamicVariables)
            variables[utf8(name)] = utf8(value);
        message["dynamic_variables"] = std::move(variables);
    }
    return message;
}

Json userAudioChunk(const QByteArray& pcm)
{
    return Json{{"user_audio_chunk", pcm.toBase64().toStdString()}};
}

Json pong(qint64 eventID)
{
    return Json{{"type", "pong"}, {"event_id", eventID}};
}

Json contextualUpdate(const QString& text)
{
    return Json{{"type", "contextual_update"}, {"text", utf8(text)}};
}

Json clientToolResult(const QString& toolCallID, const QString& resultJSON, bool isError)
{
    return Json{{"type", "client_tool_result"},
                {"tool_call_id", utf8(toolCallID)},
                {"result", utf8(resultJSON)},
                {"is_error", isError}};
}

ElevenLabsAgentMessage read(const QByteArray& frame)
{
    const Json json = parseJsonOrDiscarded(frame);
    if (json.is_discarded() || !(json.is_object() || json.is_array()))
        return ElevenLabsAgentMessage{.kind = ElevenLabsAgentMessage::Kind::unparseable};
    const std::optional<QString> type = stringMember(json, "type");
    if (!type)
        return ignored();
    using Kind = ElevenLabsAgentMessage::Kind;
    ElevenLabsAgentMessage message;
    if (*type == QLatin1String("conversation_initiation_metadata")) {
        message.kind = Kind::metadata;
        if (const Json* event = memberOf(json, "conversation_initiation_metadata_event"))
            message.outputFormat = stringMember(*event, "agent_output_audio_format");
        return message;
    }
    if (*type == QLatin1String("audio")) {
        const Json* event = memberOf(json, "audio_event");
        const std::optional<QString> audio = event ? stringMember(*event, "audio_base_64") : std::nullopt;
        if (!audio)
            return ignored();
        const auto decoded =
            QByteArray::fromBase64Encoding(audio->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return ignored();
        message.kind = Kind::audio;
        message.pcm = *decoded;
        message.alignment = alignmentOf(*event);
        return message;
    }
    if (*type == QLatin1String("user_transcript") || *type == QLatin1String("agent_response")) {
        const bool agent = *type == QLatin1String("agent_response");
        const Json* event = memberOf(json, agent ? "agent_response_event" : "user_transcription_event");
        const std::optional<QString> text =
            event ? stringMember(*event, agent ? "agent_response" : "user_transcript") : std::nullopt;
        if (!text)
            return ignored();
        message.kind = agent ? Kind::agentResponse : Kind::userTranscript;
        message.text = *text;
        return message;
    }
    if (*type == QLatin1String("interruption"))
        return ElevenLabsAgentMessage{.kind = Kind::interruption};
    if (*type == QLatin1String("conversation_end"))
        return ElevenLabsAgentMessage{.kind = Kind::conversationEnd};
    if (*type == QLatin1String("ping")) {
        const Json* event = memberOf(json, "ping_event");
        const Json* id = event ? memberOf(*event, "event_id") : nullptr;
        if (!id || !id->is_number_integer())
            return ignored();
        try {
            message.eventID = decodeInteger<qint64>(*id);
        } catch (const JsonDecodeError&) {
            return ignored();
        }
        message.kind = Kind::ping;
        return message;
    }
    if (*type == QLatin1String("client_tool_call")) {
        const Json* call = memberOf(json, "client_tool_call");
        const std::optional<QString> name = call ? stringMember(*call, "tool_name") : std::nullopt;
        const std::optional<QString> id = call ? stringMember(*call, "tool_call_id") : std::nullopt;
        if (!name || !id)
            return ignored();
        const Json* parameters = memberOf(*call, "parameters");
        if (parameters && !parameters->is_object() && !parameters->is_array())
            return ignored();
        const Json* expects = memberOf(*call, "expects_response");
        message.kind = Kind::toolCall;
        message.toolName = *name;
        message.toolCallID = *id;
        message.parametersJSON =
            QByteArray::fromStdString(parameters ? parameters->dump() : std::string("{}"));
        message.expectsResponse = !(expects && expects->is_boolean() && !expects->get<bool>());
        return message;
    }
    return ignored();
}

std::optional<int> pcmSampleRate(const QString& format)
{
    if (!format.startsWith(QLatin1String("pcm_")))
        return std::nullopt;
    bool ok = false;
    const int rate = format.mid(4).toInt(&ok);
    if (!ok || rate < 8000 || rate > 48000)
        return std::nullopt;
    return rate;
}

namespace {

bool isSecureOrToThisMachine(const QUrl& address, QLatin1String secureScheme, QLatin1String plainScheme)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    if (address.scheme() == secureScheme)
        return true;
    if (address.scheme() != plainScheme)
        return false;
    if (address.host() == QLatin1String("localhost"))
        return true;
    const QHostAddress host(address.host());
    return !host.isNull() && host.isLoopback();
}

} // namespace

bool isAllowedAgentAddress(const QUrl& address)
{
    return isSecureOrToThisMachine(address, QLatin1String("wss"), QLatin1String("ws"));
}

bool isAllowedVendorAddress(const QUrl& address)
{
    return isSecureOrToThisMachine(address, QLatin1String("https"), QLatin1String("http"));
}

QString withoutAddressQueries(const QString& text)
{
    static const QRegularExpression address(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.-]*://[^\s?#]*)[?#][^\s]*)"));
    QString result = text;
    result.replace(address, QStringLiteral("\\1"));
    return result;
}

} // namespace plumora::ElevenLabsAgentWire
