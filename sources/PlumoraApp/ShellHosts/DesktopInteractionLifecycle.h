#pragma once

#include <qcoro/qcorotask.h>

namespace plumora {

// The desktop interaction, as the shell tells it that the program was left or came back. The
// interaction controller implements it.
class DesktopInteractionLifecycle
{
public:
    virtual ~DesktopInteractionLifecycle();

    virtual void dismissDesktopActionMenu(bool preservingChatComposer) = 0;
    virtual QCoro::Task<> suspendSpeechCaptureForInactiveAppIfNeeded() = 0;
    virtual QCoro::Task<> resumeSpeechCaptureAfterAppBecomesActiveIfNeeded() = 0;
};

} // namespace plumora
