#include "PlumoraPlatformKit/Audio/SimAudioOutput.h"

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraPlatformKit/Audio/AudioFileChecks.h"

#include <algorithm>
#include <utility>

namespace plumora {

SimAudioOutput::SimAudioOutput(Clock& clock, QObject* parent) : AudioOutput(parent), m_clock(clock) {}

void SimAudioOutput::loadClip(const QString& path, QObject* context, ClipLoaded done)
{
    m_loadRequests << path;
    std::optional<IoError> problem = soundFileProblem(path);
    if (const auto failure = m_failures.find(path); !problem && failure != m_failures.end())
        problem = IoError(path, failure->second);
    std::shared_ptr<const AudioClip> clip;
    if (!problem)
        clip = std::make_shared<const AudioClip>(AudioClip{path, mixSampleRate, mixChannelCount, {}});
    singleShot(m_clock, Duration::zero(), context,
               [done = std::move(done), clip, problem] { done(clip, problem); });
}

AudioVoiceId SimAudioOutput::play(std::shared_ptr<const AudioClip> clip)
{
    const AudioVoiceId voice = m_nextVoice++;
    m_played.push_back({voice, clip ? clip->source : QString()});
    m_playing.insert(voice);
    return voice;
}

AudioVoiceId SimAudioOutput::playStream(std::shared_ptr<AudioStreamQueue> stream)
{
    const AudioVoiceId voice = m_nextVoice++;
    m_played.push_back({voice, QStringLiteral("stream")});
    m_playing.insert(voice);
    if (stream && stream->channelCount() == mixChannelCount)
        m_streams[voice] = std::move(stream);
    return voice;
}

std::vector<std::int16_t> SimAudioOutput::pullMix(std::int64_t frameCount)
{
    const std::size_t count = std::size_t(std::max<std::int64_t>(frameCount, 0)) * mixChannelCount;
    std::vector<std::int32_t> accumulator(count, 0);
    for (const auto& [voice, stream] : m_streams)
        stream->mixInto(accumulator.data(), frameCount);
    std::vector<std::int16_t> mixed(count);
    for (std::size_t i = 0; i < count; ++i)
        mixed[i] = std::int16_t(std::clamp<std::int32_t>(accumulator[i], -32768, 32767));
    if (m_mixTap && frameCount > 0)
        m_mixTap(mixed.data(), frameCount, std::nullopt);
    return mixed;
}

void SimAudioOutput::failDevice()
{
    const std::set<AudioVoiceId> voices = std::exchange(m_playing, {});
    m_streams.clear();
    for (AudioVoiceId voice : voices)
        emit voiceFinished(voice);
}

void SimAudioOutput::stop(AudioVoiceId voice)
{
    m_streams.erase(voice);
    if (m_playing.erase(voice) > 0)
        m_stopped.push_back(voice);
}

QStringList SimAudioOutput::playingSources() const
{
    QStringList sources;
    for (const PlayedSound& sound : m_played) {
        if (m_playing.contains(sound.voice))
            sources << sound.source;
    }
    return sources;
}

void SimAudioOutput::failDecoding(const QString& path, const QString& reason)
{
    m_failures[path] = reason;
}

void SimAudioOutput::finishVoice(AudioVoiceId voice)
{
    m_streams.erase(voice);
    if (m_playing.erase(voice) > 0)
        emit voiceFinished(voice);
}

void SimAudioOutput::setDeviceName(const QString& name)
{
    if (name == m_deviceName)
        return;
    m_deviceName = name;
    emit deviceNameChanged(name);
}

} // namespace plumora
