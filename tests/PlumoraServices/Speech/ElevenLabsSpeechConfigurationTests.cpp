#include "PlumoraServices/Speech/ElevenLabsSpeechConfiguration.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

using namespace plumora;

namespace {

struct OptionsCase
{
    const char* name;
    const char* voiceConfig;
    // The options, written as the direct payload of the text "hi" with the default model "m".
    Json payload;
};

class SpeechOptionsPayload : public ::testing::TestWithParam<OptionsCase>
{
};

TEST_P(SpeechOptionsPayload, NormalisesTheConfigurationFieldByField)
{
    const ElevenLabsSpeechOptions options =
        ElevenLabsSpeechConfiguration::normalizedSpeechOptions(QString::fromUtf8(GetParam().voiceConfig));
    Json expected = GetParam().payload;
    expected["text"] = "hi";
    if (!expected.contains("model_id"))
        expected["model_id"] = "m";
    if (!expected.contains("apply_text_normalization"))
        expected["apply_text_normalization"] = "auto";
    EXPECT_EQ(
        ElevenLabsSpeechConfiguration::requestPayload(QStringLiteral("hi"), QStringLiteral("m"), options),
        expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechOptionsPayload,
    ::testing::Values(
        OptionsCase{"blankTextGivesNoOptions", " \n\t ", Json::object()},
        OptionsCase{"emptyObjectSendsNoVoiceSettings", "{}", Json::object()},
        OptionsCase{"anObjectOfUnknownKeysIsTheVoiceSettings",
                    R"({"stability": 0.4, "similarityBoost": 0.7, "useSpeakerBoost": true})",
                    {{"voice_settings",
                      {{"stability", 0.4}, {"similarity_boost", 0.7}, {"use_speaker_boost", true}}}}},
        OptionsCase{
            "aRecognisedKeyDropsLooseVoiceSettings", R"({"stability": 0.4, "seed": 7})", {{"seed", 7}}},
        OptionsCase{"aNumberUnderTheFirstKeyHidesTheSecondForm", R"({"model_id": 3, "modelId": "other"})",
                    Json::object()},
        OptionsCase{"camelCaseModelAndNormalisation",
                    R"({"modelId": " turbo ", "applyTextNormalization": "on"})",
                    {{"model_id", "turbo"}, {"apply_text_normalization", "on"}}},
        OptionsCase{"voiceSettingsFromTheSecondFormWhenTheFirstIsNoObject",
                    R"({"voiceSettings": "loud", "voice_settings": {"speed": 1.1}})",
                    {{"voice_settings", {{"speed", 1.1}}}}},
        OptionsCase{"seedAsSignedDigits", R"({"seed": "-42"})", {{"seed", -42}}},
        OptionsCase{"seedWithAPlus", R"({"seed": "+42"})", {{"seed", 42}}},
        OptionsCase{"seedWithALeadingSpaceIsDropped", R"({"seed": " 42"})", Json::object()},
        OptionsCase{"seedFractionTruncated", R"({"seed": 3.9})", {{"seed", 3}}},
        OptionsCase{"seedTrueIsOne", R"({"seed": true})", {{"seed", 1}}},
        OptionsCase{"seedBeyond64BitsIsDropped", R"({"seed": "99999999999999999999"})", Json::object()},
        OptionsCase{"booleanWordsInCapitalsWithSpaces",
                    R"({"apply_language_text_normalization": "YES ", "use_pvc_as_ivc": "OFF"})",
                    {{"apply_language_text_normalization", true}, {"use_pvc_as_ivc", false}}},
        OptionsCase{"unknownBooleanWordIsDropped", R"({"usePvcAsIvc": "maybe"})", Json::object()},
        OptionsCase{"numberTwoIsTrue", R"({"usePVCAsIVC": 2})", {{"use_pvc_as_ivc", true}}},
        OptionsCase{"requestIDsKeepTrimmedStrings",
                    R"({"previous_request_ids": ["  a ", "", 5], "nextRequestIds": [1]})",
                    {{"previous_request_ids", {"a"}}}},
        OptionsCase{
            "locatorsNormalised",
            R"({"pronunciationDictionaryLocators": [{"pronunciationDictionaryId": "d", "versionId": "v"},
                        {"version_id": "w"}, "x"]})",
            {{"pronunciation_dictionary_locators",
              Json::array({{{"pronunciation_dictionary_id", "d"}, {"version_id", "v"}}})}}},
        OptionsCase{"contextTexts",
                    R"({"previousText": " before ", "next_text": "after", "languageCode": "en"})",
                    {{"previous_text", "before"}, {"next_text", "after"}, {"language_code", "en"}}},
        // These three travel as query items, never in the body.
        OptionsCase{
            "queryOptionsStayOutOfThePayload",
            R"({"output_format": "pcm_16000", "enable_logging": false, "optimize_streaming_latency": "2"})",
            Json::object()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpeechOptions, QueryOptionsAreRead)
{
    const ElevenLabsSpeechOptions options =
        ElevenLabsSpeechConfiguration::normalizedSpeechOptions(QStringLiteral(
            R"({"outputFormat": "pcm_16000", "enableLogging": "no", "optimizeStreamingLatency": 2.5})"));
    EXPECT_EQ(options.outputFormat, QStringLiteral("pcm_16000"));
    EXPECT_EQ(options.enableLogging, false);
    EXPECT_EQ(options.optimizeStreamingLatency, 2);
}

TEST(SpeechOptions, AnAbsentConfigurationGivesNoOptions)
{
    EXPECT_EQ(ElevenLabsSpeechConfiguration::normalizedSpeechOptions(std::nullopt),
              ElevenLabsSpeechOptions{});
}

class InvalidVoiceConfig : public ::testing::TestWithParam<const char*>
{
};

TEST_P(InvalidVoiceConfig, IsRefusedWithTheUserFacingSentence)
{
    try {
        ElevenLabsSpeechConfiguration::normalizedSpeechOptions(QString::fromUtf8(GetParam()));
        ADD_FAILURE() << "accepted " << GetParam();
    } catch (const ElevenLabsSpeechConfigurationError& error) {
        EXPECT_STREQ(error.what(), "The companion voice configuration is invalid.");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InvalidVoiceConfig,
                         ::testing::Values("[1, 2]", "\"stability\"", "0.5", "{\"seed\": ", "null"));

} // namespace
