#pragma once

#include "PlumoraPlatformKit/Audio/AudioDeviceInfo.h"

#include <map>
#include <mutex>

namespace plumora {

// Input devices as tests script them: one built-in microphone, number 1, is the default.
class SimAudioDeviceInfo final : public AudioDeviceInfo
{
    Q_OBJECT
public:
    using AudioDeviceInfo::AudioDeviceInfo;

    bool hasDefaultInputDevice() const override;
    std::optional<quint32> defaultInputDeviceID() const override;
    std::optional<AudioInputDeviceFacts> inputDeviceFacts(quint32 deviceID) const override;

    // Scripting. A default that is not among the devices is reported all the same.
    void setDevice(quint32 deviceID, AudioInputDeviceFacts facts);
    void removeDevice(quint32 deviceID);
    void setDefaultInputDevice(std::optional<quint32> deviceID);

private:
    mutable std::mutex m_lock;
    std::map<quint32, AudioInputDeviceFacts> m_devices{
        {1, {QStringLiteral("Simulated microphone"), QStringLiteral("built_in")}}};
    std::optional<quint32> m_default = 1;
};

} // namespace plumora
