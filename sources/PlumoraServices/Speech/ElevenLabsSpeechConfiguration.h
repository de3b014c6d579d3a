#pragma once

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/Json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

// A companion voice's extra options for the vendor's text-to-speech. Every field may be
// absent; all absent is what no configuration gives.
struct ElevenLabsSpeechOptions
{
    std::optional<QString> modelID;
    std::optional<QString> languageCode;
    std::optional<std::int64_t> seed;
    std::optional<QString> applyTextNormalization;
    std::optional<bool> applyLanguageTextNormalization;
    std::optional<QString> previousText;
    std::optional<QString> nextText;
    std::optional<std::vector<QString>> previousRequestIDs;
    std::optional<std::vector<QString>> nextRequestIDs;
    std::optional<bool> usePVCAsIVC;
    // Each {"pronunciation_dictionary_id": ..., "version_id": ...}, the version when given.
    std::optional<std::vector<Json>> pronunciationDictionaryLocators;
    std::optional<QString> outputFormat;
    std::optional<bool> enableLogging;
    std::optional<std::int64_t> optimizeStreamingLatency;
    // Passed to the vendor as they are, but for two keys renamed to its spelling.
    std::optional<Json> voiceSettings;

    friend bool operator==(const ElevenLabsSpeechOptions&, const ElevenLabsSpeechOptions&) = default;
};

// A voice configuration that is not a JSON object.
class ElevenLabsSpeechConfigurationError : public DecodeError
{
public:
    ElevenLabsSpeechConfigurationError();
    // "The companion voice configuration is invalid."
    static QString invalidVoiceConfigDescription();
};

// Pure functions from a pack's voice configuration text to speech options and the direct
// request's body. The text is tolerant of camelCase and the vendor's snake_case keys, numbers
// written as strings and booleans written as words; unusable values inside a valid object are
// dropped field by field. Any thread.
namespace ElevenLabsSpeechConfiguration {

// Throws ElevenLabsSpeechConfigurationError when the text is not a JSON object; an absent or
// blank text gives no options.
ElevenLabsSpeechOptions normalizedSpeechOptions(const std::optional<QString>& voiceConfig);

// The body of a direct request: "text", "model_id" (the options' model, else `defaultModelID`),
// "apply_text_normalization" ("auto" unless set) and every other option that is set. The output
// format, logging and latency options travel as query items instead.
Json requestPayload(const QString& text, const QString& defaultModelID,
                    const ElevenLabsSpeechOptions& options);

// The option fields both routes send in the body under the same keys; the direct route's
// defaults and its model are not among them.
void addSharedBodyFields(Json& body, const ElevenLabsSpeechOptions& options);

} // namespace ElevenLabsSpeechConfiguration

} // namespace plumora
