#pragma once

#include "PlumoraApp/Rewards/CollectionSession.h"
#include "PlumoraApp/Rewards/EmberSession.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Rewards/RewardRevealSession.h"

#include <memory>

namespace plumora {

struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsModel;
class BackendClientSet;
class ShopStateModel;
class UserCalendar;
class UserStateModel;

// The rewards the progression's claims pay into: the grant queue with the reveal and the
// collection its grants settle into, and the ember streak the XP multiplies by. Made before the
// progression, which is handed them in its constructor; the rest of the rewards come later.
class RewardLedgerParts
{
public:
    struct Needs
    {
        static Needs from(const AppCommonParts& common);
        const AppModelEnvironment& env;
        const UserCalendar& calendar;
        const BackendClientSet& backendClients;
        UserStateModel& userState;
        ShopStateModel& shop;
        AppSettingsModel& settings;
    };

    explicit RewardLedgerParts(const Needs& needs);
    ~RewardLedgerParts();

    RewardLedgerParts(const RewardLedgerParts&) = delete;
    RewardLedgerParts& operator=(const RewardLedgerParts&) = delete;

    // What every reward session is built over; the later rewards' sessions too.
    const RewardsContext context;
    std::unique_ptr<RewardGrantQueue> rewardGrants;
    std::unique_ptr<RewardRevealSession> rewardReveal;
    std::unique_ptr<CollectionSession> collection;
    std::unique_ptr<EmberSession> ember;
};

} // namespace plumora
