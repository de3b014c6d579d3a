#pragma once

#include "PlumoraServices/Voice/VoiceConversationAudio.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <vector>

namespace plumora::testing {

// What the graph hands the session.
class RecordingAgentAudioSink final : public VoiceConversationAudioSink
{
public:
    void enqueueAudioChunk(const QByteArray& pcm, float level) override
    {
        chunks.push_back(pcm);
        chunkLevels.push_back(level);
    }
    void microphoneLevel(float level) override { levels.push_back(level); }
    void audioRebuilt() override { ++rebuilds; }
    void audioFailed(const QString& reason) override { failures.push_back(reason); }

    qsizetype chunkBytes() const
    {
        qsizetype total = 0;
        for (const QByteArray& chunk : chunks)
            total += chunk.size();
        return total;
    }

    std::vector<QByteArray> chunks;
    std::vector<float> chunkLevels;
    std::vector<float> levels;
    int rebuilds = 0;
    std::vector<QString> failures;
};

// `frames` of a 440 Hz tone at `sampleRate`, full scale times `amplitude`.
inline std::vector<float> toneBlock(int frames, double sampleRate, double amplitude = 0.5)
{
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[std::size_t(i)] =
            float(amplitude * std::sin(2.0 * 3.14159265358979 * 440.0 * i / sampleRate));
    return samples;
}

inline QByteArray tonePcm16(int frames, int sampleRate)
{
    QByteArray pcm(frames * 2, '\0');
    auto* samples = reinterpret_cast<std::int16_t*>(pcm.data());
    const std::vector<float> tone = toneBlock(frames, sampleRate);
    for (int i = 0; i < frames; ++i)
        samples[i] = std::int16_t(tone[std::size_t(i)] * 32767.0f);
    return pcm;
}

} // namespace plumora::testing
