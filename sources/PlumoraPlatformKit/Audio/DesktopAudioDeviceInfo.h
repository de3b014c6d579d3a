#pragma once

#include "PlumoraPlatformKit/Audio/AudioDeviceInfo.h"
#include "PlumoraPlatformKit/Audio/AudioInputTransport.h"

#include <map>
#include <memory>
#include <mutex>

class QMediaDevices;

namespace plumora {

// The sound server's sources (PulseAudio, or PipeWire's PulseAudio service), followed on
// libpulse's own thread: the numbers, the default and how each is attached. Names are the
// ones Qt Multimedia shows. Without a sound server every answer is empty, with one warning.
class DesktopAudioDeviceInfo final : public AudioDeviceInfo
{
    Q_OBJECT
public:
    explicit DesktopAudioDeviceInfo(QObject* parent = nullptr);
    ~DesktopAudioDeviceInfo() override;

    bool hasDefaultInputDevice() const override;
    std::optional<quint32> defaultInputDeviceID() const override;
    std::optional<AudioInputDeviceFacts> inputDeviceFacts(quint32 deviceID) const override;

    // Whether the first list of sources has arrived. Any thread.
    bool hasSourceList() const;
    // The sound server's name of its default source, as Qt Multimedia's device ids give it;
    // none before the server has said or without one. Any thread.
    std::optional<QString> defaultInputDeviceName() const;

    struct Source
    {
        QString name;
        AudioSourceAttachment attachment;
    };
    struct PulseState;

private:
    void refreshNames();

    std::unique_ptr<QMediaDevices> m_devices;
    mutable std::mutex m_namesLock;
    std::map<QString, QString> m_descriptionsById;
    std::unique_ptr<PulseState> m_pulse;
};

} // namespace plumora
