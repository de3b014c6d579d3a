#include "PlumoraServices/Speech/ElevenLabsSpeechConfiguration.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace plumora {

namespace {

using KeyForms = std::initializer_list<std::string_view>;

constexpr std::array<std::string_view, 32> recognisedSpeechOptionKeys{"model_id",
                                                                      "modelId",
                                                                      "language_code",
                                                                      "languageCode",
                                                                      "seed",
                                                                      "apply_text_normalization",
                                                                      "applyTextNormalization",
                                                                      "apply_language_text_normalization",
                                                                      "applyLanguageTextNormalization",
                                                                      "previous_text",
                                                                      "previousText",
                                                                      "next_text",
                                                                      "nextText",
                                                                      "previous_request_ids",
                                                                      "previousRequestIDs",
                                                                      "previousRequestIds",
                                                                      "next_request_ids",
                                                                      "nextRequestIDs",
                                                                      "nextRequestIds",
                                                                      "use_pvc_as_ivc",
                                                                      "usePVCAsIVC",
                                                                      "usePvcAsIvc",
                                                                      "pronunciation_dictionary_locators",
                                                                      "pronunciationDictionaryLocators",
                                                                      "output_format",
                                                                      "outputFormat",
                                                                      "enable_logging",
                                                                      "enableLogging",
                                                                      "optimize_streaming_latency",
                                                                      "optimizeStreamingLatency",
                                                                      "voiceSettings",
                                                                      "voice_settings"};

// The value of the first key form present, even when that value is unusable.
const Json* firstPresent(const Json& object, KeyForms keys)
{
    for (std::string_view key : keys) {
        const auto found = object.find(std::string(key));
        if (found != object.end())
            return &*found;
    }
    return nullptr;
}

std::optional<QString> optionString(const Json* value)
{
    if (!value || !value->is_string())
        return std::nullopt;
    QString text = QString::fromStdString(value->get<std::string>()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<std::int64_t> optionInteger(const Json* value)
{
    if (!value)
        return std::nullopt;
    if (value->is_boolean())
        return value->get<bool>() ? 1 : 0;
    if (value->is_number_integer()) {
        if (value->is_number_unsigned() &&
            value->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return value->get<std::int64_t>();
    }
    if (value->is_number_float()) {
        const double number = std::trunc(value->get<double>());
        // Beyond the signed 64-bit range there is no integer to give.
        if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0))
            return std::nullopt;
        return std::int64_t(number);
    }
    if (value->is_string()) {
        const std::string text = value->get<std::string>();
        size_t digitsFrom = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
        if (digitsFrom == text.size())
            return std::nullopt;
        for (size_t index = digitsFrom; index < text.size(); ++index) {
            if (text[index] < '0' || text[index] > '9')
                return std::nullopt;
        }
        bool ok = false;
        const qlonglong parsed = QString::fromStdString(text).toLongLong(&ok, 10);
        if (!ok)
            return std::nullopt;
        return std::int64_t(parsed);
    }
    return std::nullopt;
}

std::optional<bool> optionBoolean(const Json* value)
{
    if (!value)
        return std::nullopt;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number())
        return value->get<double>() != 0;
    if (value->is_string()) {
        const QString word = QString::fromStdString(value->get<std::string>()).trimmed().toLower();
        if (word == u"true" || word == u"1" || word == u"yes" || word == u"on")
            return true;
        if (word == u"false" || word == u"0" || word == u"no" || word == u"off")
            return false;
    }
    return std::nullopt;
}

std::optional<std::vector<QString>> optionStringList(const Json* value)
{
    if (!value || !value->is_array())
        return std::nullopt;
    std::vector<QString> list;
    for (const Json& element : *value) {
        if (std::optional<QString> text = optionString(&element))
            list.push_back(*text);
    }
    if (list.empty())
        return std::nullopt;
    return list;
}

std::optional<std::vector<Json>> optionLocators(const Json* value)
{
    if (!value || !value->is_array())
        return std::nullopt;
    std::vector<Json> locators;
    for (const Json& element : *value) {
        if (!element.is_object())
            continue;
        const std::optional<QString> dictionary =
            optionString(firstPresent(element, {"pronunciation_dictionary_id", "pronunciationDictionaryID",
                                                "pronunciationDictionaryId"}));
        if (!dictionary)
            continue;
        Json locator = Json::object();
        locator["pronunciation_dictionary_id"] = dictionary->toStdString();
        if (const std::optional<QString> version =
                optionString(firstPresent(element, {"version_id", "versionID", "versionId"})))
            locator["version_id"] = version->toStdString();
        locators.push_back(std::move(locator));
    }
    if (locators.empty())
        return std::nullopt;
    return locators;
}

std::optional<Json> optionVoiceSettings(const std::optional<Json>& settings)
{
    if (!settings)
        return std::nullopt;
    Json normalized = Json::object();
    for (const auto& [key, value] : settings->items()) {
        if (key == "similarityBoost")
            normalized["similarity_boost"] = value;
        else if (key == "useSpeakerBoost")
            normalized["use_speaker_boost"] = value;
        else
            normalized[key] = value;
    }
    return normalized;
}

Json textList(const std::vector<QString>& list)
{
    Json array = Json::array();
    for (const QString& text : list)
        array.push_back(text.toStdString());
    return array;
}

} // namespace

ElevenLabsSpeechConfigurationError::ElevenLabsSpeechConfigurationError()
    : DecodeError(invalidVoiceConfigDescription().toStdString())
{
}

QString ElevenLabsSpeechConfigurationError::invalidVoiceConfigDescription()
{
    return QStringLiteral("The companion voice configuration is invalid.");
}

namespace ElevenLabsSpeechConfiguration {

ElevenLabsSpeechOptions normalizedSpeechOptions(const std::optional<QString>& voiceConfig)
{
    if (!voiceConfig || voiceConfig->trimmed().isEmpty())
        return {};
    Json object;
    try {
        object = parseJson(voiceConfig->toUtf8());
    } catch (const DecodeError&) {
        throw ElevenLabsSpeechConfigurationError();
    }
    if (!object.is_object())
        throw ElevenLabsSpeechConfigurationError();

    bool holdsOptionKeys = false;
    for (std::string_view key : recognisedSpeechOptionKeys)
        holdsOptionKeys = holdsOptionKeys || object.contains(std::string(key));
    std::optional<Json> voiceSettings;
    if (!holdsOptionKeys) {
        voiceSettings = object;
    } else {
        for (const char* key : {"voiceSettings", "voice_settings"}) {
            const auto found = object.find(key);
            if (found != object.end() && found->is_object()) {
                voiceSettings = *found;
                break;
            }
        }
    }

    ElevenLabsSpeechOptions options;
    options.modelID = optionString(firstPresent(object, {"model_id", "modelId"}));
    options.languageCode = optionString(firstPresent(object, {"language_code", "languageCode"}));
    options.seed = optionInteger(firstPresent(object, {"seed"}));
    options.applyTextNormalization =
        optionString(firstPresent(object, {"apply_text_normalization", "applyTextNormalization"}));
    options.applyLanguageTextNormalization = optionBoolean(
        firstPresent(object, {"apply_language_text_normalization", "applyLanguageTextNormalization"}));
    options.previousText = optionString(firstPresent(object, {"previous_text", "previousText"}));
    options.nextText = optionString(firstPresent(object, {"next_text", "nextText"}));
    options.previousRequestIDs = optionStringList(
        firstPresent(object, {"previous_request_ids", "previousRequestIDs", "previousRequestIds"}));
    options.nextRequestIDs =
        optionStringList(firstPresent(object, {"next_request_ids", "nextRequestIDs", "nextRequestIds"}));
    options.usePVCAsIVC =
        optionBoolean(firstPresent(object, {"use_pvc_as_ivc", "usePVCAsIVC", "usePvcAsIvc"}));
    options.pronunciationDictionaryLocators = optionLocators(
        firstPresent(object, {"pronunciation_dictionary_locators", "pronunciationDictionaryLocators"}));
    options.outputFormat = optionString(firstPresent(object, {"output_format", "outputFormat"}));
    options.enableLogging = optionBoolean(firstPresent(object, {"enable_logging", "enableLogging"}));
    options.optimizeStreamingLatency =
        optionInteger(firstPresent(object, {"optimize_streaming_latency", "optimizeStreamingLatency"}));
    options.voiceSettings = optionVoiceSettings(voiceSettings);
    return options;
}

void addSharedBodyFields(Json& body, const ElevenLabsSpeechOptions& options)
{
    if (options.languageCode)
        body["language_code"] = options.languageCode->toStdString();
    if (options.seed)
        body["seed"] = *options.seed;
    if (options.applyLanguageTextNormalization)
        body["apply_language_text_normalization"] = *options.applyLanguageTextNormalization;
    if (options.previousText)
        body["previous_text"] = options.previousText->toStdString();
    if (options.nextText)
        body["next_text"] = options.nextText->toStdString();
    if (options.previousRequestIDs && !options.previousRequestIDs->empty())
        body["previous_request_ids"] = textList(*options.previousRequestIDs);
    if (options.nextRequestIDs && !options.nextRequestIDs->empty())
        body["next_request_ids"] = textList(*options.nextRequestIDs);
    if (options.usePVCAsIVC)
        body["use_pvc_as_ivc"] = *options.usePVCAsIVC;
    if (options.pronunciationDictionaryLocators && !options.pronunciationDictionaryLocators->empty())
        body["pronunciation_dictionary_locators"] = *options.pronunciationDictionaryLocators;
    if (options.voiceSettings && !options.voiceSettings->empty())
        body["voice_settings"] = *options.voiceSettings;
}

Json requestPayload(const QString& text, const QString& defaultModelID,
                    const ElevenLabsSpeechOptions& options)
{
    Json body = Json::object();
    body["text"] = text.toStdString();
    body["model_id"] = options.modelID.value_or(defaultModelID).toStdString();
    body["apply_text_normalization"] =
        options.applyTextNormalization.value_or(QStringLiteral("auto")).toStdString();
    addSharedBodyFields(body, options);
    return body;
}

} // namespace ElevenLabsSpeechConfiguration

} // namespace plumora
