#include "PlumoraPlatformKit/Speech/AudioBytesProbe.h"
#include "PlumoraPlatformKit/Speech/DesktopSpeechRecognitionEngine.h"
#include "PlumoraPlatformKit/Speech/SpeechRecognitionModule.h"

#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/UnusableModules.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// Debian's recorded test utterance: 16 kHz, 16-bit, mono, "go forward ten meters".
const QString kGoForwardRecording = QStringLiteral("/usr/share/pocketsphinx/test/data/goforward.raw");

std::vector<float> goForwardSamples()
{
    QFile file(kGoForwardRecording);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const auto* pcm = reinterpret_cast<const std::int16_t*>(bytes.constData());
    std::vector<float> samples(size_t(bytes.size()) / 2);
    for (size_t index = 0; index < samples.size(); ++index)
        samples[index] = float(pcm[index]) / 32768.0f;
    return samples;
}

constexpr std::chrono::seconds kDecodeWait{60};

// The speech recognition module as built.
std::shared_ptr<SpeechRecognitionModule> builtRecognitionModule()
{
    return std::make_shared<SpeechRecognitionModule>(QStringLiteral(PLUMORA_SPEECH_RECOGNITION_MODULE));
}

class PocketSphinxRecognition : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PocketSphinxModelPaths{}.exist() || !QFile::exists(kGoForwardRecording))
            GTEST_SKIP() << "PocketSphinx's English model or test data is not installed";
        recognizer = engine.makeRecognizer(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_NE(recognizer, nullptr);
        ASSERT_TRUE(recognizer->isAvailable());
    }

    // Feeds the samples in capture-sized blocks at `rate`, as the capture thread would.
    static void feed(SpeechAudioBufferRequest& request, const std::vector<float>& samples, double rate)
    {
        for (size_t offset = 0; offset < samples.size(); offset += 1024) {
            const qint64 frames = qint64(std::min<size_t>(1024, samples.size() - offset));
            request.append(AudioSampleBlock{samples.data() + offset, frames, 1, rate});
        }
    }

    DesktopSpeechRecognitionEngine engine{builtRecognitionModule()};
    std::unique_ptr<LocaleSpeechRecognizer> recognizer;
};

TEST_F(PocketSphinxRecognition, RecognisesTheRecordedUtteranceWithPartialResults)
{
    SpeechRecognitionRequestOptions options;
    options.contextualStrings = {"Fablewisp", "Vavad", "Xcode"};
    auto request = recognizer->makeRequest(options);
    auto task = recognizer->startTask(request);
    QSignalSpy partials(task.get(), &SpeechRecognitionTask::hypothesized);
    QSignalSpy finals(task.get(), &SpeechRecognitionTask::recognizedFinal);
    QSignalSpy finished(task.get(), &SpeechRecognitionTask::finished);
    feed(*request, goForwardSamples(), 16000);
    request->endAudio();
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, kDecodeWait));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    ASSERT_EQ(finals.count(), 1);
    EXPECT_EQ(finals.at(0).at(0).toString(), QStringLiteral("go forward ten meters"));
    EXPECT_GE(partials.count(), 1);
}

// The decoder closes a part of the utterance at each pause it hears; every part that heard
// speech is in the result, in order, and the quiet after the last adds nothing.
TEST_F(PocketSphinxRecognition, AnUtteranceWithPausesKeepsEveryPartInOrder)
{
    const std::vector<float> phrase = goForwardSamples();
    const std::vector<float> pause(16000 * 8 / 10, 0.0f);
    std::vector<float> samples;
    for (int repeat = 0; repeat < 2; ++repeat) {
        samples.insert(samples.end(), phrase.begin(), phrase.end());
        samples.insert(samples.end(), pause.begin(), pause.end());
    }
    auto request = recognizer->makeRequest({});
    auto task = recognizer->startTask(request);
    QSignalSpy finals(task.get(), &SpeechRecognitionTask::recognizedFinal);
    QSignalSpy finished(task.get(), &SpeechRecognitionTask::finished);
    feed(*request, samples, 16000);
    request->endAudio();
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, kDecodeWait));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    ASSERT_EQ(finals.count(), 1);
    EXPECT_EQ(finals.at(0).at(0).toString(), QStringLiteral("go forward ten meters go forward ten meters"));
}

TEST_F(PocketSphinxRecognition, AudioAtAnotherRateEndsUnsuccessfully)
{
    auto request = recognizer->makeRequest({});
    auto task = recognizer->startTask(request);
    QSignalSpy finished(task.get(), &SpeechRecognitionTask::finished);
    feed(*request, std::vector<float>(4096, 0.1f), 48000);
    task->finish();
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, kDecodeWait));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
}

TEST_F(PocketSphinxRecognition, CancelEndsUnsuccessfullyAndADroppedTaskHoldsNothingUp)
{
    auto request = recognizer->makeRequest({});
    auto task = recognizer->startTask(request);
    QSignalSpy finished(task.get(), &SpeechRecognitionTask::finished);
    task->cancel();
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, kDecodeWait));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    // Dropped while it waits for audio: the next recognition still gets the decoder.
    auto dropped = recognizer->startTask(recognizer->makeRequest({}));
    dropped.reset();
    auto next = recognizer->makeRequest({});
    auto nextTask = recognizer->startTask(next);
    QSignalSpy nextFinished(nextTask.get(), &SpeechRecognitionTask::finished);
    next->endAudio();
    ASSERT_TRUE(waitUntil([&] { return nextFinished.count() == 1; }, kDecodeWait));
}

// Without a usable module: a missing one leaves English unavailable; one that is no library or
// another plugin is found only at the first recognition, which ends unsuccessfully, as does every
// one after it, the reason kept for the log.
TEST(SpeechRecognitionWithoutItsModule, AMissingModuleIsUnavailableAndABrokenOneEndsEveryRecognition)
{
    if (!PocketSphinxModelPaths{}.exist())
        GTEST_SKIP() << "PocketSphinx's English model is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString missing = folder.path() + QStringLiteral("/speech-sphinx.so");
    DesktopSpeechRecognitionEngine without(std::make_shared<SpeechRecognitionModule>(missing));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    ASSERT_NE(without.makeRecognizer(english), nullptr);
    EXPECT_FALSE(without.makeRecognizer(english)->isAvailable());

    for (const UnusableModule& module : unusableModules(QStringLiteral("speech-sphinx.so"))) {
        if (QLatin1String(module.name) == QLatin1String("Missing"))
            continue; // above: a missing file is known at once
        SCOPED_TRACE(module.says);
        auto loader = std::make_shared<SpeechRecognitionModule>(module.place(folder.path()));
        DesktopSpeechRecognitionEngine engine(loader);
        const auto recognizer = engine.makeRecognizer(english);
        ASSERT_NE(recognizer, nullptr);
        EXPECT_TRUE(recognizer->isAvailable()) << "the file is there; what it is shows at the first use";
        EXPECT_EQ(loader->loadError(), QString()) << "nothing is loaded before the first recognition";
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto request = recognizer->makeRequest({});
            auto task = recognizer->startTask(request);
            QSignalSpy finished(task.get(), &SpeechRecognitionTask::finished);
            request->endAudio();
            ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, kDecodeWait));
            EXPECT_FALSE(finished.at(0).at(0).toBool());
        }
        EXPECT_TRUE(loader->loadError().contains(QLatin1String(module.says)))
            << loader->loadError().toStdString();
    }
}

struct RecognizerLocaleCase
{
    const char* name;
    QLocale locale;
    bool hasRecognizer;
};

class DesktopSpeechRecognitionLocales : public ::testing::TestWithParam<RecognizerLocaleCase>
{
};

// Debian ships the English model only; the C locale (LANG=C.UTF-8) reads as English.
TEST_P(DesktopSpeechRecognitionLocales, EnglishAndTheCLocaleHaveARecognizer)
{
    DesktopSpeechRecognitionEngine engine{builtRecognitionModule()};
    EXPECT_EQ(engine.makeRecognizer(GetParam().locale) != nullptr, GetParam().hasRecognizer);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, DesktopSpeechRecognitionLocales,
    ::testing::Values(
        RecognizerLocaleCase{"britishEnglish", QLocale(QLocale::English, QLocale::UnitedKingdom), true},
        RecognizerLocaleCase{"cLocale", QLocale::c(), true},
        RecognizerLocaleCase{"cUtf8FromTheEnvironment", QLocale(QStringLiteral("C.UTF-8")), true},
        RecognizerLocaleCase{"german", QLocale(QLocale::German, QLocale::Germany), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopSpeechRecognitionLocaleChange, TheApplicationsLocaleChangeIsAnnounced)
{
    DesktopSpeechRecognitionEngine engine{builtRecognitionModule()};
    QSignalSpy changed(&engine, &SpeechRecognitionEngine::currentLocaleChanged);
    QEvent event(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    EXPECT_EQ(changed.count(), 1);
}

TEST(AudioBytesProbeCheck, AcceptsAudioAndRefusesEverythingElse)
{
    QFile wav(fixturePath(QStringLiteral("speech/short-tone.wav")));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray audio = wav.readAll();
    EXPECT_NO_THROW(probeAudioBytes(audio));
    EXPECT_THROW(probeAudioBytes(QByteArray()), DecodeError);
    EXPECT_THROW(probeAudioBytes(QByteArray("just some words, no sound at all")), DecodeError);
    EXPECT_THROW(probeAudioBytes(audio.left(20)), DecodeError);
}

} // namespace
} // namespace plumora::testing
