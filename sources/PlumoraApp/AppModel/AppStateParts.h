#pragma once

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/DesignSystem/PlumoraViewClock.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Progression/ProgressionDisplayModel.h"
#include "PlumoraApp/Rendering/Sound/PackSoundBank.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/UserCalendar.h"
#include "PlumoraServices/Backend/BackendClientSet.h"
#include "PlumoraServices/Backend/PlumoraV1ProgressionSyncServing.h"

#include <memory>

namespace plumora {

struct AppFoundationParts;
struct AppModelEnvironment;

// The state every subsystem reads and none composes: the backend's clients, the signed-in user's
// access and state, the wallet, the nook's and the floats' presentation, the view clock and the
// animation event sounds. Built first and destroyed last.
class AppStateParts
{
public:
    explicit AppStateParts(const AppModelEnvironment& env);
    ~AppStateParts();

    AppStateParts(const AppStateParts&) = delete;
    AppStateParts& operator=(const AppStateParts&) = delete;

    // This state with the environment, as every composition is handed it.
    AppFoundationParts foundation(const AppModelEnvironment& env);

    // The system's time zone and locale, which every dated rule reads.
    SystemUserCalendar calendar;
    // Each backend adapter's client, made once with its request time-out.
    BackendClientSet backendClients;
    // The companion's animation event sounds; none without an audio output.
    std::unique_ptr<PackSoundBank> eventSounds;
    std::unique_ptr<SpineEventAudioPlayer> spineEventAudio;
    // The profile, the access gate's verdict and whether companion features are unlocked.
    std::unique_ptr<AccessModel> access;
    // The token wallet and the shop's state.
    std::unique_ptr<ShopStateModel> shop;
    // The nook's presentation under the notch.
    std::unique_ptr<NookPresentationModel> nook;
    // The floating pet and sleep effects.
    std::unique_ptr<ProgressionDisplayModel> progressionDisplay;
    // Each signed-in user's care, progression, inventory and ledgers, and the care warnings.
    std::unique_ptr<UserStateModel> userState;
    // Where that state is kept between machines: the one service over the progression client.
    std::unique_ptr<PlumoraV1ProgressionSyncServing> progressionSync;
    // The clock that time-driven looks (a breathing light, a scroll thumb's fade) follow.
    std::unique_ptr<PlumoraViewClock> viewClock;
};

} // namespace plumora
