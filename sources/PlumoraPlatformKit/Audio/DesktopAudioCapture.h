#pragma once

#include "PlumoraPlatformKit/Audio/AudioCapture.h"

namespace plumora {

// Qt Multimedia's QAudioSource on the default input device, mono float samples at 16 kHz (the
// sound server converts), read on a thread of the stream's own and cut into blocks of the
// tap's size.
class DesktopAudioCapture final : public AudioCapture
{
    Q_OBJECT
public:
    static constexpr double captureSampleRate = 16000;

    explicit DesktopAudioCapture(QObject* parent = nullptr);

    std::unique_ptr<AudioCaptureStream> makeStream() override;
};

} // namespace plumora
