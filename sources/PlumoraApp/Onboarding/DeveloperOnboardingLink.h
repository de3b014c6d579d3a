#pragma once

namespace plumora {

class AccessModel;
class DeveloperRuntimeCardModel;
class OnboardingLifecycle;
class OnboardingSession;
class UserStateModel;

// The developer runtime card sits below the onboarding: it asks the onboarding to restart,
// redo, complete or forget, and is told the state to show whenever it changes.
struct DeveloperOnboardingLink
{
    DeveloperRuntimeCardModel& runtime;
    OnboardingSession& session;
    OnboardingLifecycle& lifecycle;
    const AccessModel& access;
    const UserStateModel& userState;

    void connect() const;
};

} // namespace plumora
