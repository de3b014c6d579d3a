#include "PlumoraPlatformKit/Audio/SimAudioDeviceInfo.h"

namespace plumora {

bool SimAudioDeviceInfo::hasDefaultInputDevice() const
{
    return defaultInputDeviceID().has_value();
}

std::optional<quint32> SimAudioDeviceInfo::defaultInputDeviceID() const
{
    std::lock_guard guard(m_lock);
    return m_default;
}

std::optional<AudioInputDeviceFacts> SimAudioDeviceInfo::inputDeviceFacts(quint32 deviceID) const
{
    std::lock_guard guard(m_lock);
    const auto found = m_devices.find(deviceID);
    if (found == m_devices.end())
        return std::nullopt;
    return found->second;
}

void SimAudioDeviceInfo::setDevice(quint32 deviceID, AudioInputDeviceFacts facts)
{
    std::lock_guard guard(m_lock);
    m_devices[deviceID] = std::move(facts);
}

void SimAudioDeviceInfo::removeDevice(quint32 deviceID)
{
    std::lock_guard guard(m_lock);
    m_devices.erase(deviceID);
}

void SimAudioDeviceInfo::setDefaultInputDevice(std::optional<quint32> deviceID)
{
    std::lock_guard guard(m_lock);
    m_default = deviceID;
}

} // namespace plumora
