#pragma once

#include "PlumoraApp/Speech/ContinuousListeningSwitch.h"
#include "PlumoraCore/Stage/SpeechCaptureFocusSurface.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

// The microphone as a chat turn reads and ends it: whether it listens, hands-free or not, for
// which chat field, and its stop. The capture session implements it.
class SpeechCaptureControl : public ContinuousListeningSwitch
{
public:
    virtual bool desktopIsListening() const = 0;
    virtual bool desktopContinuousListening() const = 0;
    virtual const std::optional<SpeechCaptureFocusSurface>& activeSpeechCaptureFocusSurface() const = 0;
    // Ends the capture and hands back what was recognised (none when nothing was).
    virtual QCoro::Task<std::optional<QString>> stopSpeechCapture(bool requestFocusOnStop,
                                                                  bool announceCapture) = 0;
};

} // namespace plumora
