#include "PlumoraPlatformKit/Audio/AudioMixer.h"

#include <gtest/gtest.h>

using namespace plumora;

namespace {

std::shared_ptr<const AudioClip> stereoClip(std::vector<std::int16_t> samples)
{
    return std::make_shared<const AudioClip>(AudioClip{QStringLiteral("clip"), 48000, 2, std::move(samples)});
}

std::vector<std::int16_t> mixFrames(AudioMixer& mixer, int frames, std::vector<AudioVoiceId>* ended = nullptr)
{
    std::vector<std::int16_t> out(std::size_t(frames) * 2, 1234);
    const auto finished = mixer.mix(out.data(), frames);
    if (ended)
        *ended = finished;
    return out;
}

TEST(AudioMixer, SumsVoicesAndPadsWithSilence)
{
    AudioMixer mixer(2);
    mixer.add(stereoClip({100, -100, 200, -200}));
    mixer.add(stereoClip({1, 2}));
    std::vector<AudioVoiceId> ended;
    EXPECT_EQ(mixFrames(mixer, 3, &ended), (std::vector<std::int16_t>{101, -98, 200, -200, 0, 0}));
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_TRUE(mixer.isEmpty());
}

TEST(AudioMixer, ClipsAtFullScaleInsteadOfWrappingAround)
{
    AudioMixer mixer(2);
    mixer.add(stereoClip({30000, -30000}));
    mixer.add(stereoClip({30000, -30000}));
    EXPECT_EQ(mixFrames(mixer, 1), (std::vector<std::int16_t>{32767, -32768}));
}

TEST(AudioMixer, VoicesContinueWhereTheyLeftOffAndEndOnTheirLastFrame)
{
    AudioMixer mixer(2);
    const AudioVoiceId voice = mixer.add(stereoClip({1, 1, 2, 2, 3, 3}));
    std::vector<AudioVoiceId> ended;
    EXPECT_EQ(mixFrames(mixer, 2, &ended), (std::vector<std::int16_t>{1, 1, 2, 2}));
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(mixer.contains(voice));
    EXPECT_EQ(mixFrames(mixer, 1, &ended), (std::vector<std::int16_t>{3, 3}));
    EXPECT_EQ(ended, std::vector<AudioVoiceId>{voice});
    EXPECT_FALSE(mixer.contains(voice));
}

TEST(AudioMixer, RemovedVoiceIsSilentAndNotReportedAsEnded)
{
    AudioMixer mixer(2);
    const AudioVoiceId voice = mixer.add(stereoClip({5, 5, 5, 5}));
    EXPECT_TRUE(mixer.remove(voice));
    EXPECT_FALSE(mixer.remove(voice));
    std::vector<AudioVoiceId> ended;
    EXPECT_EQ(mixFrames(mixer, 1, &ended), (std::vector<std::int16_t>{0, 0}));
    EXPECT_TRUE(ended.empty());
}

TEST(AudioMixer, ClipInAnotherLayoutEndsWithoutPlaying)
{
    AudioMixer mixer(2);
    const AudioVoiceId mono = mixer.add(
        std::make_shared<const AudioClip>(AudioClip{QStringLiteral("mono"), 48000, 1, {500, 500, 500}}));
    std::vector<AudioVoiceId> ended;
    EXPECT_EQ(mixFrames(mixer, 1, &ended), (std::vector<std::int16_t>{0, 0}));
    EXPECT_EQ(ended, std::vector<AudioVoiceId>{mono});
}

} // namespace

namespace {

// A streamed voice: what its producer queues, mixed with the clips, silent while dry, never
// ending by itself.
TEST(AudioMixerStream, PlaysWhatIsQueuedThenSilenceWithoutEnding)
{
    AudioMixer mixer(2);
    auto stream = std::make_shared<AudioStreamQueue>(2);
    const AudioVoiceId voice = mixer.addStream(stream);
    mixer.add(stereoClip({1, 1, 1, 1}));
    const std::int16_t queued[] = {10, 20, 30, 40, 99}; // the odd sample is not a whole frame
    stream->append(queued, 5);
    std::vector<AudioVoiceId> ended;
    EXPECT_EQ(mixFrames(mixer, 3, &ended), (std::vector<std::int16_t>{11, 21, 31, 41, 0, 0}));
    EXPECT_EQ(ended.size(), 1u); // the clip, not the stream
    EXPECT_TRUE(mixer.contains(voice));

    stream->append(queued, 4);
    stream->clear();
    EXPECT_EQ(mixFrames(mixer, 1), (std::vector<std::int16_t>{0, 0}));
    stream->append(queued + 2, 2);
    EXPECT_EQ(mixFrames(mixer, 2), (std::vector<std::int16_t>{30, 40, 0, 0}));
    EXPECT_TRUE(mixer.remove(voice));
    EXPECT_TRUE(mixer.isEmpty());
}

} // namespace
