#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace plumora {

// What the desktop camera shows when something outside the program closes it: the status of a
// stopped recording, and the messages for a closed selection and a closed review.
struct DesktopCameraInterruptionTexts
{
    QString recordingStatusMessage;
    QString selectionStatusMessage;
    QString reviewStatusMessage;
};

// The desktop interaction and its camera, as the shell tells them that the program was left or
// came back, or that the computer is going inactive or to sleep. The interaction controller
// implements it.
class DesktopInteractionLifecycle
{
public:
    virtual ~DesktopInteractionLifecycle();

    virtual void dismissDesktopActionMenu(bool preservingChatComposer) = 0;
    // Whether a desktop video recording is running.
    virtual bool isDesktopCameraRecording() const = 0;
    virtual QCoro::Task<> stopDesktopCameraRecording(const QString& statusMessage, bool requestFocus) = 0;
    virtual QCoro::Task<>
    handleDesktopCameraHardInterruption(const DesktopCameraInterruptionTexts& texts) = 0;
    virtual QCoro::Task<> suspendSpeechCaptureForInactiveAppIfNeeded() = 0;
    virtual QCoro::Task<> resumeSpeechCaptureAfterAppBecomesActiveIfNeeded() = 0;
};

} // namespace plumora
