#pragma once

#include "PlumoraPlatformKit/Audio/AudioProcessActivitySource.h"

#include <map>
#include <memory>

namespace plumora {

class DesktopFileIndex;

// Other programs' playback and recording streams from the sound server (PulseAudio, or
// PipeWire's PulseAudio service), followed on libpulse's own thread. Each change is posted to
// this object on the main thread, where the table the queries read is kept, so changes are seen
// in the order the server sent them. Without a sound server nothing is followed, with one
// warning.
class DesktopAudioProcessActivitySource final : public AudioProcessActivitySource
{
    Q_OBJECT

public:
    // `index` names the application behind a stream; it must outlive the source.
    explicit DesktopAudioProcessActivitySource(std::shared_ptr<const DesktopFileIndex> index,
                                               QObject* parent = nullptr);
    ~DesktopAudioProcessActivitySource() override;

    void startFollowing() override;
    void stopFollowing() override;

    std::vector<AudioProcessStream> streams() const override;
    std::optional<bool> isRunning(std::uint64_t streamID) const override;
    bool anyInputDeviceRunning() const override;

    // What the server says of one stream or input device; filled on libpulse's thread.
    struct StreamReport
    {
        std::uint64_t streamID = 0;
        std::int64_t processID = 0;
        QString binary;
        QString sandboxAppID;
        bool corked = false;
    };
    struct PulseState;

private:
    void applyStream(const StreamReport& report);
    void applyStreamRemoved(std::uint64_t streamID);
    void applyInputDevice(std::uint32_t index, bool recording);
    void applyInputDeviceRemoved(std::uint32_t index);
    void lostServer(const QString& reason);
    QString identityOf(const StreamReport& report) const;

    struct Entry
    {
        AudioProcessStream stream;
        bool running = false;
    };

    std::shared_ptr<const DesktopFileIndex> m_index;
    std::map<std::uint64_t, Entry> m_streams;
    std::map<std::uint32_t, bool> m_inputDevices;
    std::unique_ptr<PulseState> m_pulse;
    // Counts stops, so that answers of an earlier connection are told apart.
    std::uint64_t m_connection = 0;
    bool m_warned = false;
};

} // namespace plumora
