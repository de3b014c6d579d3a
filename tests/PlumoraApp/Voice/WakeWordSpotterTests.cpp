#include "PlumoraApp/Voice/WakeWordSpotter.h"
#include "PlumoraApp/Voice/WakeWordSpotterFactory.h"
#include "PlumoraPlatformKit/Audio/SimAudioCapture.h"
#include "PlumoraPlatformKit/Speech/KeywordSpotterLibrary.h"
#include "PlumoraPlatformKit/Speech/KeywordSpotterLibrarySource.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

namespace plumora::testing {
namespace {

// A spotter that "hears the phrase" when a loud enough sample reaches it, and keeps what it was
// taught and fed.
struct FakeSpottingLog
{
    std::mutex lock;
    std::vector<std::pair<QString, QString>> added;
    QString phrase;
    double threshold = 0;
    std::size_t samplesFed = 0;
    int utterances = 0;
};

class FakeKeywordSpotter final : public KeywordSpotter
{
public:
    explicit FakeKeywordSpotter(std::shared_ptr<FakeSpottingLog> log) : m_log(std::move(log)) {}
    bool knows(const QString& word) override
    {
        std::lock_guard guard(m_log->lock);
        return word == QLatin1String("hey") || std::any_of(m_log->added.begin(), m_log->added.end(),
                                                           [&](const auto& w) { return w.first == word; });
    }
    bool addWord(const QString& word, const QString& phones) override
    {
        std::lock_guard guard(m_log->lock);
        m_log->added.emplace_back(word, phones);
        return true;
    }
    bool listenFor(const QString& phrase, double threshold) override
    {
        std::lock_guard guard(m_log->lock);
        m_log->phrase = phrase;
        m_log->threshold = threshold;
        return true;
    }
    bool startUtterance() override
    {
        std::lock_guard guard(m_log->lock);
        ++m_log->utterances;
        m_heard = false;
        return true;
    }
    bool process(const std::int16_t* samples, std::size_t count) override
    {
        std::lock_guard guard(m_log->lock);
        m_log->samplesFed += count;
        m_heard = m_heard || std::any_of(samples, samples + count, [](std::int16_t s) { return s > 16000; });
        return true;
    }
    bool spotted() override { return m_heard; }
    bool endUtterance() override { return true; }

private:
    std::shared_ptr<FakeSpottingLog> m_log;
    bool m_heard = false;
};

class FakeKeywordLibrary final : public KeywordSpotterLibrary
{
public:
    std::unique_ptr<KeywordSpotter> load(const QString&, const QString&) override
    {
        return std::make_unique<FakeKeywordSpotter>(log);
    }
    std::shared_ptr<FakeSpottingLog> log = std::make_shared<FakeSpottingLog>();
};

// The loaded module's stand-in: always the fake library, counting how often it was asked.
class FakeLibrarySource final : public KeywordSpotterLibrarySource
{
public:
    KeywordSpotterLibrary* library() override
    {
        ++asked;
        return &fake;
    }
    FakeKeywordLibrary fake;
    int asked = 0;
};

std::vector<std::vector<float>> blocksOfLevel(int count, float level)
{
    return std::vector<std::vector<float>>(std::size_t(count),
                                           std::vector<float>(WakeWordSpotter::framesPerBlock, level));
}

class WakeWordSpotting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        capture.setInputFormat({16000, 1});
        QFile dictionary(folder.filePath(QStringLiteral("hey_zuva.dict")));
        ASSERT_TRUE(dictionary.open(QIODevice::WriteOnly));
        dictionary.write("# a comment\nzuva Z UW V AH\n\n");
    }

    WakeWordTarget zuva(QStringList phrases = {QStringLiteral("hey zuva")}) const
    {
        return {.packID = QStringLiteral("zuva"),
                .phrases = std::move(phrases),
                .classifierPaths = {folder.filePath(QStringLiteral("hey_zuva.dict"))},
                .threshold = 0.8};
    }

    QTemporaryDir folder;
    SimAudioCapture capture;
    FakeLibrarySource source;
    FakeKeywordLibrary& library = source.fake;
    WakeWordSpotter spotter{{.capture = capture, .library = source}};
    QSignalSpy wakes{&spotter, &WakeWordSpotter::wakeWordHeard};
};

// The microphone indicator tells the truth: a stream exists only while the spotter hears.
TEST_F(WakeWordSpotting, AStreamIsOpenOnlyWhileItHears)
{
    spotter.follow(zuva());
    EXPECT_EQ(capture.streamsMade(), 0);
    spotter.setHearing(true);
    EXPECT_TRUE(capture.isCapturing());
    spotter.setHearing(false);
    EXPECT_FALSE(capture.isCapturing());
    EXPECT_FALSE(spotter.isHearing());

    capture.failNextStart(QStringLiteral("busy"));
    spotter.setHearing(true);
    EXPECT_FALSE(spotter.isHearing()) << "a microphone that will not start is not held";
}

// A quiet room costs the spotter nothing; speech reaches it with its lead-in, and the phrase
// heard wakes the companion once, on the main thread.
TEST_F(WakeWordSpotting, OnlySpeechReachesTheSpotterAndThePhraseWakesOnce)
{
    spotter.follow(zuva());
    spotter.setHearing(true);
    capture.deliver(blocksOfLevel(30, 0.0F));
    capture.deliver(blocksOfLevel(30, 0.001F));
    {
        std::lock_guard guard(library.log->lock);
        EXPECT_EQ(library.log->samplesFed, 0u) << "silence and room noise are not decoded";
        EXPECT_EQ(library.log->phrase, QStringLiteral("hey zuva"));
        EXPECT_EQ(library.log->added, (std::vector<std::pair<QString, QString>>{
                                          {QStringLiteral("zuva"), QStringLiteral("Z UW V AH")}}));
        EXPECT_DOUBLE_EQ(library.log->threshold, WakeWordSpotter::spotterThreshold(0.8));
    }

    capture.deliver(blocksOfLevel(4, 0.2F)); // speech that is not the phrase
    capture.deliver(blocksOfLevel(10, 0.001F));
    {
        std::lock_guard guard(library.log->lock);
        EXPECT_EQ(library.log->utterances, 1);
        EXPECT_EQ(library.log->samplesFed, std::size_t(WakeWordSpotter::framesPerBlock) * (3 + 4 + 7))
            << "lead-in, speech, hang-over";
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(wakes.count(), 0);

    capture.deliver(blocksOfLevel(3, 0.9F)); // the phrase
    capture.deliver(blocksOfLevel(3, 0.9F)); // still resting after the wake
    QCoreApplication::processEvents();
    EXPECT_EQ(wakes.count(), 1);
}

TEST_F(WakeWordSpotting, AStricterSettingNeedsASurerSpotter)
{
    EXPECT_DOUBLE_EQ(WakeWordSpotter::spotterThreshold(0.98), 1e-10);
    EXPECT_LT(WakeWordSpotter::spotterThreshold(0.8), WakeWordSpotter::spotterThreshold(0.92));
    EXPECT_DOUBLE_EQ(WakeWordSpotter::spotterThreshold(0.1), WakeWordSpotter::spotterThreshold(0.3));
}

// A phrase whose words the spotter cannot learn is never listened for.
TEST_F(WakeWordSpotting, APhraseWithUnknownWordsIsNotListenedFor)
{
    spotter.follow(zuva({QStringLiteral("hey quorble")}));
    spotter.setHearing(true);
    capture.deliver(blocksOfLevel(6, 0.9F));
    QCoreApplication::processEvents();
    std::lock_guard guard(library.log->lock);
    EXPECT_TRUE(library.log->phrase.isEmpty());
    EXPECT_EQ(library.log->samplesFed, 0u);
    EXPECT_EQ(wakes.count(), 0);
}

// The program's services: each spotter made hears on the microphone, and its phrase heard is the
// factory's, however often listening starts again.
TEST_F(WakeWordSpotting, TheFactorysSpottersWakeThroughTheFactory)
{
    WakeWordSpotterFactory factory{{.capture = &capture, .library = source}};
    QSignalSpy factoryWakes{&factory, &WakeWordSpotterFactory::wakeWordHeard};
    for (const int round : {1, 2}) {
        SCOPED_TRACE(round);
        std::unique_ptr<WakeWordService> service = factory.makeWakeWordService();
        ASSERT_NE(dynamic_cast<WakeWordSpotter*>(service.get()), nullptr);
        service->follow(zuva());
        service->setHearing(true);
        EXPECT_TRUE(capture.isCapturing());
        capture.deliver(blocksOfLevel(30, 0.0F));
        capture.deliver(blocksOfLevel(3, 0.9F));
        QCoreApplication::processEvents();
        EXPECT_EQ(factoryWakes.count(), round);
        service.reset();
        EXPECT_FALSE(capture.isCapturing()) << "a spotter let go closes its stream";
    }
}

TEST(WakeWordSpotterFactory, WithoutAMicrophoneItsServiceHearsNothing)
{
    FakeLibrarySource source;
    WakeWordSpotterFactory factory{{.capture = nullptr, .library = source}};
    const std::unique_ptr<WakeWordService> service = factory.makeWakeWordService();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(dynamic_cast<WakeWordSpotter*>(service.get()), nullptr);
    service->follow({.packID = QStringLiteral("zuva"), .phrases = {QStringLiteral("hey zuva")}});
    service->setHearing(true);
    EXPECT_EQ(source.asked, 0) << "nothing loads the spotting module without a microphone";
}

} // namespace
} // namespace plumora::testing
