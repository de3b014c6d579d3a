#pragma once

#include <QObject>

#include <cstdint>
#include <memory>

namespace plumora {

// One echo canceller's audio processing at a fixed rate over 10 ms blocks of mono 16-bit PCM:
// high-pass filter, acoustic echo cancellation and moderate noise suppression. Each call answers
// the library's status, 0 for none. The render call and the capture call may run on two
// threads at once; neither may run on two threads at once.
class EchoProcessor
{
public:
    virtual ~EchoProcessor() = default;

    // One block of what plays.
    virtual int analyseRender(const std::int16_t* block) = 0;
    // One block of the microphone, cleaned in place; `delayHintMs` is the echo path's delay the
    // library starts its estimate from.
    virtual int processCapture(std::int16_t* block, int delayHintMs, const char** failedCall) = 0;
};

// What the echo canceller asks of WebRTC's audio processing. The module that links it
// implements it and is loaded at the first voice conversation's audio (EchoCancellerModule), so
// that a launch maps none of it.
class EchoProcessingLibrary
{
public:
    virtual ~EchoProcessingLibrary() = default;

    // A processor for `sampleRateHz` (8, 16, 32 or 48 kHz); none when the library refuses it,
    // and then `refusedStatus` holds its status (-1: the module could not be made).
    virtual std::unique_ptr<EchoProcessor> make(int sampleRateHz, int* refusedStatus) = 0;
};

} // namespace plumora

#define PlumoraEchoProcessingLibrary_iid "org.fablewisp.EchoProcessingLibrary/1"
Q_DECLARE_INTERFACE(plumora::EchoProcessingLibrary, PlumoraEchoProcessingLibrary_iid)
