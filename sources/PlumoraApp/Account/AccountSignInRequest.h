#pragma once

#include <QUuid>

class QObject;

namespace plumora {

class AccountNotices;
class Clock;
class ProfileAuthController;
class ProfileAuthRequestKind;

// The one sign-in request that runs: it is marked on the sign-in sheet, and a watchdog gives up
// on it when no answer comes in its kind's time.
class AccountSignInRequest
{
public:
    // All outlive it; the watchdog is a task of `tasks`.
    struct Parts
    {
        Clock& clock;
        QObject& tasks;
        ProfileAuthController& profileAuth;
        AccountNotices& notices;
    };
    explicit AccountSignInRequest(const Parts& parts) : m_parts(parts) {}

    void scheduleProfileAuthWatchdog(const QUuid& requestID, const ProfileAuthRequestKind& kind);
    void resetProfileAuthRequestState();
    void finishProfileAuthRequest(const QUuid& requestID);
    bool isActiveProfileAuthRequest(const QUuid& requestID) const;

private:
    Parts m_parts;
};

} // namespace plumora
