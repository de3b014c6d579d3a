#pragma once

#include <qcoro/qcorotask.h>

namespace plumora {

// What the desktop chat composer asks of parts built later. Each is optional: the composer
// holds a nullable pointer and, while it is unset, shows nothing of that part and skips its
// calls. The owner calls `DesktopChatComposerModel::refresh()` whenever a value read here changes.

// Speech input and the desktop interaction controller's calls.
class DesktopChatComposerInteraction
{
public:
    virtual ~DesktopChatComposerInteraction();

    // Speech input on the desktop: the microphone hears now, hands-free listening is on, its
    // level (0...1), and capture is paused while the application is inactive.
    virtual bool desktopIsListening() const = 0;
    virtual bool desktopContinuousListening() const = 0;
    virtual double desktopSpeechInputLevel() const = 0;
    virtual bool desktopSpeechCapturePaused() const = 0;

    // Opens or closes the composer with the interaction controller's rules (visible companion,
    // an account, the action menu and the companion's hold).
    virtual void toggleDesktopChatComposer() = 0;
    // Turns hands-free listening on for the overlay, plain capture, or off again.
    virtual QCoro::Task<> toggleSpeechInput() = 0;
    // Stops the companion's running reply.
    virtual void stopDesktopChatGeneration() = 0;
};

} // namespace plumora
