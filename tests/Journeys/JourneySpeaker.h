#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora::testing {

// Mono 16-bit sound at a rate.
struct SoundClip
{
    std::vector<std::int16_t> samples;
    int sampleRate = 0;

    // A RIFF/WAVE file of 16-bit mono PCM; none for anything else.
    static std::optional<SoundClip> fromWave(const QByteArray& bytes);
};

// Where a clip is audible: from its first to its last 10 ms block above a quiet floor, and its
// level (RMS, full scale 1) over the audible blocks. Silence has no span.
struct AudibleSpan
{
    double seconds = 0;
    double level = 0;
    // The audible blocks alone, without the quiet ones between them: a player starved on a
    // loaded machine leaves gaps in what it plays, which do not lengthen what is said.
    double audibleSeconds = 0;

    static std::optional<AudibleSpan> of(const SoundClip& clip);
};

// What the journey's speaker plays, as a microphone held to it hears it: the monitor of the
// sound server's speaker sink, recorded from start() on.
class JourneySpeaker
{
public:
    static constexpr int sampleRate = 16000;

    // `environment` names the journey's sound server.
    explicit JourneySpeaker(const QProcessEnvironment& environment);
    ~JourneySpeaker();
    JourneySpeaker(const JourneySpeaker&) = delete;
    JourneySpeaker& operator=(const JourneySpeaker&) = delete;

    bool start();
    // What was heard so far.
    SoundClip heard() const;

private:
    QTemporaryDir m_folder;
    QProcess m_recorder;
};

} // namespace plumora::testing
