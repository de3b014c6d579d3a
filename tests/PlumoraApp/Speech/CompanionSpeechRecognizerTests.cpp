#include "SpeechRecognizerFixture.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plumora::testing {
namespace {

using Kind = CompanionSpeechRecognizerError::Kind;

// --- Starting ---

using SpeechRecognizerStart = SpeechRecognizerTest;

TEST_F(SpeechRecognizerStart, ListensWithPartialResultsAndTheContextualPhrases)
{
    capture.setInputFormat({48000, 1});
    start();
    EXPECT_TRUE(recognizer.isListening());
    EXPECT_TRUE(capture.isCapturing());
    EXPECT_TRUE(capture.hasTap());
    const SpeechRecognitionRequestOptions& options = task().request()->options();
    EXPECT_TRUE(options.shouldReportPartialResults);
    EXPECT_TRUE(options.addsPunctuation);
    EXPECT_TRUE(options.requiresOnDeviceRecognition);
    EXPECT_EQ(options.contextualStrings, QStringList({"Fablewisp", "Vavad", "YouTube", "Spotify", "Safari",
                                                      "Chrome", "Xcode", "homework"}));

    const auto started = diagnostics.sink.named(QStringLiteral("recognizer_start"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].level, PlumoraDiagnosticsLogLevel::info);
    EXPECT_EQ(started[0].category, QStringLiteral("voice_diag"));
    const DiagnosticsMetadata expected{{"session", "1"},          {"input_device", "Simulated microphone"},
                                       {"input_device_id", "1"},  {"transport", "built_in"},
                                       {"is_bluetooth", "false"}, {"format_sample_rate", "48000"},
                                       {"format_channels", "1"}};
    EXPECT_EQ(started[0].metadata, expected);
}

TEST_F(SpeechRecognizerStart, SessionsAreNumberedFromOne)
{
    start();
    start();
    const auto started = diagnostics.sink.named(QStringLiteral("recognizer_start"));
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].metadata->at("session"), QStringLiteral("1"));
    EXPECT_EQ(started[1].metadata->at("session"), QStringLiteral("2"));
    EXPECT_EQ(recognizer.diagnosticsSessionID(), 2u);
}

struct StartFailureCase
{
    const char* name;
    std::function<void(SimSpeechRecognitionEngine&, SimAudioCapture&, SimAudioDeviceInfo&)> arrange;
    std::optional<Kind> kind; // none: the capture's own error
    const char* event;
    PlumoraDiagnosticsLogLevel level;
    bool diagnosticsSessionOpen;
};

class SpeechRecognizerStartFailure : public SpeechRecognizerTest,
                                     public ::testing::WithParamInterface<StartFailureCase>
{
};

TEST_P(SpeechRecognizerStartFailure, FailsWithItsErrorAndRecordsIt)
{
    const StartFailureCase& row = GetParam();
    row.arrange(engine, capture, devices);
    try {
        start();
        FAIL() << "the start should fail";
    } catch (const CompanionSpeechRecognizerError& error) {
        ASSERT_TRUE(row.kind.has_value()) << error.what();
        EXPECT_EQ(error.kind(), *row.kind);
    } catch (const AudioCaptureError& error) {
        EXPECT_FALSE(row.kind.has_value());
        EXPECT_STREQ(error.what(), "device busy");
    }
    EXPECT_FALSE(recognizer.isListening());
    EXPECT_FALSE(capture.isCapturing());
    const auto events = diagnostics.sink.named(QString::fromLatin1(row.event));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, row.level);
    EXPECT_EQ(recognizer.diagnosticsSessionID() != 0, row.diagnosticsSessionOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechRecognizerStartFailure,
    ::testing::Values(
        StartFailureCase{"localeWithoutSpeech",
                         [](auto& engine, auto&, auto&) {
                             engine.setSupportedLanguages({});
                             engine.setCurrentLocale(QLocale(QLocale::German));
                         },
                         Kind::recognizerUnavailable, "speech_recognizer_unavailable",
                         PlumoraDiagnosticsLogLevel::error, false},
        StartFailureCase{"recognizerUnavailable",
                         [](auto& engine, auto&, auto&) { engine.setAvailable(false); },
                         Kind::recognizerUnavailable, "speech_recognizer_unavailable",
                         PlumoraDiagnosticsLogLevel::error, false},
        StartFailureCase{
            "noInputDevice", [](auto&, auto&, auto& devices) { devices.setDefaultInputDevice(std::nullopt); },
            Kind::noAudioInput, "no_audio_input_device", PlumoraDiagnosticsLogLevel::error, false},
        StartFailureCase{"zeroSampleRate",
                         [](auto&, auto& capture, auto&) {
                             capture.setInputFormat({0, 1});
                         },
                         Kind::noAudioInput, "recognizer_start_degenerate_format",
                         PlumoraDiagnosticsLogLevel::warning, true},
        StartFailureCase{
            "captureRefusesToStart",
            [](auto&, auto& capture, auto&) { capture.failNextStart(QStringLiteral("device busy")); },
            std::nullopt, "recognizer_engine_start_failed", PlumoraDiagnosticsLogLevel::warning, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpeechRecognizerTest, UnsupportedLocaleGivesTheUsersText)
{
    engine.setSupportedLanguages({});
    engine.setCurrentLocale(QLocale(QLocale::French, QLocale::France));
    deliverQueuedCalls();
    try {
        start();
        FAIL() << "the start should fail";
    } catch (const CompanionSpeechRecognizerError& error) {
        EXPECT_EQ(error.description(), QStringLiteral("Speech recognition is unavailable right now."));
    }
}

TEST_F(SpeechRecognizerTest, SampleRateThatIsNotANumberIsWrittenAsZero)
{
    capture.setInputFormat({std::nan(""), 2});
    EXPECT_THROW(start(), CompanionSpeechRecognizerError);
    const auto events = diagnostics.sink.named(QStringLiteral("recognizer_start_degenerate_format"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].metadata->at("format_sample_rate"), QStringLiteral("0"));
    EXPECT_EQ(events[0].metadata->at("format_channels"), QStringLiteral("2"));
}

TEST(CompanionSpeechRecognizerErrorText, EachCaseSaysWhatTheUserSees)
{
    EXPECT_EQ(CompanionSpeechRecognizerError(Kind::taskFailed).description(), "Speech recognition failed.");
    EXPECT_EQ(CompanionSpeechRecognizerError(Kind::taskFailed, QStringLiteral("Timed out.")).description(),
              "Timed out.");
    EXPECT_EQ(CompanionSpeechRecognizerError(Kind::noAudioInput).description(),
              "No microphone is available.");
    EXPECT_EQ(CompanionSpeechRecognizerError(Kind::authorizationDenied).description(),
              "Fablewisp needs microphone and speech recognition access.");
}

// --- Results while listening ---

TEST_F(SpeechRecognizerTest, HypothesesAndFinalResultsReachThePartialCallback)
{
    start();
    task().hypothesize(QStringLiteral("hello"));
    task().recognize(QStringLiteral("hello there"));
    deliverQueuedCalls();
    EXPECT_EQ(partials, (std::vector<QString>{"hello", "hello there"}));
    EXPECT_EQ(recognizer.previewTranscript(), QStringLiteral("hello there"));
    EXPECT_EQ(recognizer.finalTranscript(), QStringLiteral("hello there"));
}

TEST_F(SpeechRecognizerTest, ReportsOfAReplacedTaskChangeNothing)
{
    start();
    QPointer<SimSpeechRecognitionTask> first = engine.latestTask();
    first->hypothesize(QStringLiteral("old words"));
    first->end(false);
    start();
    deliverQueuedCalls();
    EXPECT_TRUE(recognizer.isListening());
    EXPECT_TRUE(partials.empty());
    EXPECT_EQ(sessionEnds, 0);
}

} // namespace
} // namespace plumora::testing
