#pragma once

#include "PlumoraPlatformKit/Audio/AudioCapture.h"

namespace plumora {

class DesktopAudioDeviceInfo;

// Qt Multimedia's QAudioSource on the sound server's default source (the one the desktop's
// sound settings choose), mono float samples at 16 kHz (the sound server converts), read on a
// thread of the stream's own and cut into blocks of the tap's size.
class DesktopAudioCapture final : public AudioCapture
{
    Q_OBJECT
public:
    static constexpr double captureSampleRate = 16000;

    // `devices` names the server's default source and outlives the capture.
    explicit DesktopAudioCapture(const DesktopAudioDeviceInfo& devices, QObject* parent = nullptr);

    std::unique_ptr<AudioCaptureStream> makeStream() override;

private:
    const DesktopAudioDeviceInfo& m_devices;
};

} // namespace plumora
