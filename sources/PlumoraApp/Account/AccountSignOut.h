#pragma once

#include "PlumoraAppSupport/Task.h"

#include <qcoro/qcorotask.h>

class QObject;

namespace plumora {

class AccessModel;
class AccountEvents;
class AccountNotices;
class AccountProfileApplication;
class AccountProfileService;
class AppAccessOnboardingFlow;
class Clock;
class CommunityChatController;
class CommunityChatStateModel;
class MenuRoutingModel;
class OverlayHost;
class PostHogAnalyticsService;
class ProfileAuthController;
struct AccountPorts;

// The end of a signed-in session: the user's own sign-out, which asks the backend first and then
// takes every part to the guest, and the backend ending the session on its own.
class AccountSignOut
{
public:
    // All outlive it; the session's end runs as a task of `tasks`.
    struct Parts
    {
        Clock& clock;
        QObject& tasks;
        AccessModel& access;
        ProfileAuthController& profileAuth;
        const AccountPorts& ports;
        AccountEvents& events;
        AccountNotices& notices;
        AccountProfileApplication& application;
        AppAccessOnboardingFlow& appAccessOnboarding;
        CommunityChatController& communityChat;
        CommunityChatStateModel& communityChatState;
        // The settings tab, where a sign-out leaves the panel without the picker.
        MenuRoutingModel& menu;
        OverlayHost& overlay;
        AccountProfileService* profileService = nullptr;
        PostHogAnalyticsService* analytics = nullptr;
    };
    explicit AccountSignOut(const Parts& parts);

    QCoro::Task<> signOutProfileTask(TaskContext context);
    // The backend ended the session without the user: every part goes to the guest state and
    // the sign-in page says why. The user's own sign-out finishes that itself.
    void handleSessionEnded();
    // Ends the backend session for the access gate; a failure is journalled and ignored.
    QCoro::Task<> signOutOfBackendSession(TaskContext context);

private:
    Clock& m_clock;
    QObject& m_tasks;
    AccessModel& m_access;
    ProfileAuthController& m_profileAuth;
    const AccountPorts& m_ports;
    AccountEvents& m_events;
    AccountNotices& m_notices;
    AccountProfileApplication& m_application;
    AppAccessOnboardingFlow& m_appAccessOnboarding;
    CommunityChatController& m_communityChat;
    CommunityChatStateModel& m_communityChatState;
    MenuRoutingModel& m_menu;
    OverlayHost& m_overlay;
    AccountProfileService* m_profileService;
    PostHogAnalyticsService* m_analytics;
    // The user's own sign-out is asking the backend to end the session.
    bool m_signingOut = false;
};

} // namespace plumora
