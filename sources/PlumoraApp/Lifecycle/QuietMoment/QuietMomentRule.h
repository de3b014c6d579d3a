#pragma once

#include "PlumoraApp/Lifecycle/BootstrapPorts.h"

namespace plumora {

class CompanionConversationBeats;
class CompanionSpeechStateModel;
class DesktopStageModel;
class MenuRoutingModel;
class ProfileAuthController;

// The user is busy while a relaunch would cut something off: a desktop conversation, the
// companion speaking on the desktop or in the notch, the open panel or community chat, a drag or
// a flight, a sign-in request. Each fact is asked of the part that owns it, every time.
class QuietMomentRule final : public QuietMomentSignals
{
public:
    // They outlive the rule.
    struct Owners
    {
        const CompanionConversationBeats& conversation;
        const CompanionSpeechStateModel& speech;
        const MenuRoutingModel& menu;
        const DesktopStageModel& stage;
        const ProfileAuthController& signIn;
    };

    explicit QuietMomentRule(Owners owners) : m_owners(owners) {}

    bool userIsBusy() const override;

private:
    Owners m_owners;
};

} // namespace plumora
