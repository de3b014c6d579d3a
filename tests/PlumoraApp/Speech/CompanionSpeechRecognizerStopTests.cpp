#include "SpeechRecognizerFixture.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <set>

namespace plumora::testing {
namespace {

using SpeechRecognizerStop = SpeechRecognizerTest;

TEST_F(SpeechRecognizerStop, WhileIdleReturnsNoneAndClearsEverything)
{
    // A failed start keeps its callbacks until the next clean-up.
    capture.setInputFormat({0, 1});
    EXPECT_THROW(start(), CompanionSpeechRecognizerError);
    EXPECT_TRUE(recognizer.hasCallbacks());
    auto call = stop();
    ASSERT_TRUE(call->done);
    EXPECT_EQ(call->text, std::nullopt);
    EXPECT_FALSE(recognizer.hasCallbacks());
    EXPECT_TRUE(recognizer.finalTranscript().isEmpty());
    EXPECT_TRUE(recognizer.previewTranscript().isEmpty());
    EXPECT_EQ(sessionEnds, 0);
}

TEST_F(SpeechRecognizerStop, EndsTheAudioAndReturnsTheFinalTextOnceRecognitionFinishes)
{
    start();
    task().hypothesize(QStringLiteral("turn on"));
    deliverQueuedCalls();
    auto call = stop();
    EXPECT_FALSE(call->done);
    EXPECT_TRUE(recognizer.isStopPending());
    EXPECT_TRUE(task().request()->audioEnded());
    EXPECT_TRUE(task().finishRequested());
    EXPECT_FALSE(task().cancelled());
    EXPECT_FALSE(capture.isCapturing());
    EXPECT_FALSE(capture.hasTap());

    task().recognize(QStringLiteral("  turn on the lights\n"));
    task().end(true);
    deliverQueuedCalls();
    ASSERT_TRUE(call->done);
    EXPECT_EQ(call->text, QStringLiteral("turn on the lights"));
    EXPECT_FALSE(recognizer.isListening());
    EXPECT_FALSE(recognizer.hasCallbacks());
    EXPECT_EQ(sessionEnds, 0);
    const auto stops = diagnostics.sink.named(QStringLiteral("recognizer_stop"));
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].metadata->at("had_transcript"), QStringLiteral("true"));
}

TEST_F(SpeechRecognizerStop, SecondStopJoinsTheFirstAndTheSessionEndsOnce)
{
    start();
    task().recognize(QStringLiteral("good night"));
    deliverQueuedCalls();
    auto first = stop();
    auto second = stop();
    EXPECT_FALSE(second->done);
    task().end(true);
    deliverQueuedCalls();
    ASSERT_TRUE(first->done);
    ASSERT_TRUE(second->done);
    EXPECT_EQ(first->text, QStringLiteral("good night"));
    EXPECT_EQ(second->text, QStringLiteral("good night"));
    EXPECT_EQ(diagnostics.sink.named(QStringLiteral("recognizer_stop")).size(), 1u);
    EXPECT_EQ(sessionEnds, 0);
}

TEST_F(SpeechRecognizerStop, StartDuringAPendingStopMakesTheStopReturnNone)
{
    start();
    task().recognize(QStringLiteral("first words"));
    deliverQueuedCalls();
    auto call = stop();
    start();
    deliverQueuedCalls();
    ASSERT_TRUE(call->done);
    EXPECT_EQ(call->text, std::nullopt);
    EXPECT_TRUE(recognizer.isListening());
    EXPECT_FALSE(recognizer.isStopPending());
    // The old fallback is gone with it.
    advanceSeconds(1);
    deliverQueuedCalls();
    EXPECT_TRUE(recognizer.isListening());
}

TEST_F(SpeechRecognizerStop, RecognitionThatNeverEndsReturnsTheTextHeldAtTheStopAfterTheFallback)
{
    start();
    task().hypothesize(QStringLiteral("  what time  "));
    deliverQueuedCalls();
    auto call = stop();
    // Still accepted while the stop runs, but the fallback keeps what it took at the stop.
    task().hypothesize(QStringLiteral("what time is it"));
    deliverQueuedCalls();
    advance(seconds(0.35) - std::chrono::milliseconds(1));
    deliverQueuedCalls();
    EXPECT_FALSE(call->done);
    advance(std::chrono::milliseconds(1));
    deliverQueuedCalls();
    ASSERT_TRUE(call->done);
    EXPECT_EQ(call->text, QStringLiteral("what time"));
    EXPECT_FALSE(recognizer.isListening());
    EXPECT_EQ(sessionEnds, 0);
}

TEST_F(SpeechRecognizerStop, FallbackWithoutTextAtTheStopTakesTheTranscriptsAtItsMoment)
{
    start();
    auto call = stop();
    task().hypothesize(QStringLiteral("late words"));
    deliverQueuedCalls();
    advanceSeconds(0.35);
    deliverQueuedCalls();
    ASSERT_TRUE(call->done);
    EXPECT_EQ(call->text, QStringLiteral("late words"));
}

TEST_F(SpeechRecognizerStop, TranscriptOfOnlyWhiteSpaceIsNone)
{
    start();
    task().recognize(QStringLiteral(" \n\t "));
    deliverQueuedCalls();
    auto call = stop();
    task().end(true);
    deliverQueuedCalls();
    ASSERT_TRUE(call->done);
    EXPECT_EQ(call->text, std::nullopt);
    EXPECT_EQ(diagnostics.sink.named(QStringLiteral("recognizer_stop"))[0].metadata->at("had_transcript"),
              QStringLiteral("false"));
}

// --- Sessions the recognizer ends by itself ---

TEST_F(SpeechRecognizerTest, RecognitionEndingByItselfCallsSessionEndedOnceAfterTheStateIsCleared)
{
    start();
    task().recognize(QStringLiteral("done"));
    task().end(true);
    deliverQueuedCalls();
    EXPECT_EQ(sessionEnds, 1);
    EXPECT_FALSE(listeningWhenEnded);
    EXPECT_FALSE(recognizer.hasCallbacks());
    EXPECT_TRUE(recognizer.finalTranscript().isEmpty());
    // A stop afterwards finds nothing.
    auto call = stop();
    EXPECT_EQ(call->text, std::nullopt);
    EXPECT_EQ(sessionEnds, 1);
}

TEST_F(SpeechRecognizerTest, RecognitionFailingEndsTheSessionWithAWarning)
{
    start();
    task().end(false);
    deliverQueuedCalls();
    EXPECT_EQ(sessionEnds, 1);
    const auto failed = diagnostics.sink.named(QStringLiteral("recognizer_task_finished_unsuccessfully"));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].level, PlumoraDiagnosticsLogLevel::warning);
    EXPECT_EQ(failed[0].metadata, (DiagnosticsMetadata{{"session", "1"}}));
}

TEST_F(SpeechRecognizerTest, RecognizerTurningUnavailableEndsTheSessionAtOnce)
{
    start();
    task().hypothesize(QStringLiteral("half a sen"));
    deliverQueuedCalls();
    engine.setAvailable(false);
    deliverQueuedCalls();
    EXPECT_FALSE(recognizer.isListening());
    EXPECT_EQ(sessionEnds, 1);
    EXPECT_FALSE(capture.isCapturing());
}

// --- The current locale ---

TEST_F(SpeechRecognizerTest, LocaleChangeDuringASessionRebuildsTheRecognizerOnceTheSessionEnds)
{
    start();
    const int before = engine.recognizersMade();
    engine.setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    deliverQueuedCalls();
    EXPECT_EQ(engine.recognizersMade(), before);
    task().end(true);
    deliverQueuedCalls();
    EXPECT_EQ(engine.recognizersMade(), before + 1);
    // Already current for the next start.
    start();
    EXPECT_EQ(engine.recognizersMade(), before + 1);
}

TEST_F(SpeechRecognizerTest, LocaleChangeWhileIdleRebuildsTheRecognizerAtOnce)
{
    const int before = engine.recognizersMade();
    engine.setCurrentLocale(QLocale(QLocale::English, QLocale::Canada));
    deliverQueuedCalls();
    EXPECT_EQ(engine.recognizersMade(), before + 1);
}

// Which recognizer dictation takes for the user's locale, by the models installed.
struct DictationLocaleCase
{
    const char* name;
    QLocale userLocale;
    std::set<QLocale::Language> installed;
    // The language dictation recognises; none when it cannot start.
    std::optional<QLocale::Language> recognised;
};

class SpeechRecognizerDictationLocale : public SpeechRecognizerTest,
                                        public ::testing::WithParamInterface<DictationLocaleCase>
{
};

TEST_P(SpeechRecognizerDictationLocale, TakesTheLocalesOwnModelElseEnglish)
{
    const DictationLocaleCase& row = GetParam();
    engine.setSupportedLanguages(row.installed);
    engine.setCurrentLocale(row.userLocale);
    deliverQueuedCalls();
    if (!row.recognised) {
        EXPECT_EQ(recognizer.dictationLocale(), std::nullopt);
        EXPECT_THROW(start(), CompanionSpeechRecognizerError);
        return;
    }
    ASSERT_TRUE(recognizer.dictationLocale().has_value());
    EXPECT_EQ(recognizer.dictationLocale()->language(), *row.recognised);
    const int made = engine.recognizersMade();
    start();
    EXPECT_TRUE(recognizer.isListening());
    // The user's locale has not changed: the recognizer chosen for it is kept.
    EXPECT_EQ(engine.recognizersMade(), made);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, SpeechRecognizerDictationLocale,
    ::testing::Values(
        DictationLocaleCase{"englishLocale",
                            QLocale(QLocale::English, QLocale::UnitedKingdom),
                            {QLocale::English},
                            QLocale::English},
        DictationLocaleCase{"germanWithItsModel",
                            QLocale(QLocale::German, QLocale::Germany),
                            {QLocale::English, QLocale::German},
                            QLocale::German},
        DictationLocaleCase{"germanWithOnlyEnglish",
                            QLocale(QLocale::German, QLocale::Germany),
                            {QLocale::English},
                            QLocale::English},
        DictationLocaleCase{"cLocaleWithOnlyEnglish", QLocale::c(), {QLocale::English}, QLocale::English},
        DictationLocaleCase{
            "germanWithNoModel", QLocale(QLocale::German, QLocale::Germany), {}, std::nullopt},
        DictationLocaleCase{
            "englishWithNoModel", QLocale(QLocale::English, QLocale::UnitedStates), {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
