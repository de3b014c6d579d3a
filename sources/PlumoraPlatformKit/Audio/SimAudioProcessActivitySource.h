#pragma once

#include "PlumoraPlatformKit/Audio/AudioProcessActivitySource.h"

#include <map>

namespace plumora {

// A scriptable list of audio streams: add, pause, resume and remove streams; mark a stream's
// state unreadable; say whether an input device records.
class SimAudioProcessActivitySource final : public AudioProcessActivitySource
{
    Q_OBJECT

public:
    using AudioProcessActivitySource::AudioProcessActivitySource;

    void startFollowing() override { m_following = true; }
    void stopFollowing() override { m_following = false; }
    bool isFollowing() const { return m_following; }

    std::vector<AudioProcessStream> streams() const override;
    std::optional<bool> isRunning(std::uint64_t streamID) const override;
    bool anyInputDeviceRunning() const override { return m_inputRunning; }

    void addStream(const AudioProcessStream& stream, bool running);
    void setRunning(std::uint64_t streamID, bool running);
    void setUnreadable(std::uint64_t streamID);
    void removeStream(std::uint64_t streamID);
    void setAnyInputDeviceRunning(bool running) { m_inputRunning = running; }

private:
    struct Entry
    {
        AudioProcessStream stream;
        std::optional<bool> running;
    };
    std::map<std::uint64_t, Entry> m_streams;
    bool m_following = false;
    bool m_inputRunning = false;
};

} // namespace plumora
