#include "PlumoraPlatformKit/Audio/SimAudioOutput.h"

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraPlatformKit/Audio/AudioFileChecks.h"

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

void SimAudioOutput::stop(AudioVoiceId voice)
{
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
