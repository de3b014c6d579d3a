#pragma once

#include <QDateTime>

#include <qcoro/qcorotask.h>

namespace plumora {

// What the application model does when the shell starts, when the program comes back to the
// front, and when it ends. The model implements it by handing each call to the part that owns it.
class ApplicationModelLifecycle
{
public:
    virtual ~ApplicationModelLifecycle();

    // Start-up.
    virtual void bootstrap() = 0;
    // Whether the onboarding offers the companion picker before sign-in (the panel then opens).
    virtual bool preAuthCompanionSelectionActive() const = 0;

    // Coming back to the front, in this order.
    virtual void capturePermissionStatuses() = 0;
    virtual void refreshFriendships() = 0;
    virtual void refreshFriendRequests() = 0;
    virtual void refreshPendingFriendGifts() = 0;
    virtual void reconcilePlumoraIdentityIfMissing() = 0;
    // Also after the computer wakes.
    virtual void tickCareDecay(const QDateTime& now) = 0;
    virtual void drainRewardGrants() = 0;

    // Ending, in this order.
    virtual void stopMeetingPresence() = 0;
    virtual void persistDriveIfNeeded(bool force, const QDateTime& now) = 0;
    virtual QCoro::Task<> endRealtimeVoiceSession() = 0;
};

} // namespace plumora
