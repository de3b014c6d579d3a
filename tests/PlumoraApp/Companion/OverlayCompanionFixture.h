#pragma once

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/QuietDesktopChatNeighbours.h"
#include "PlumoraApp/Companion/CompanionAvailabilityPolicy.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include <QLocale>
#include <QTemporaryDir>

#include <memory>

namespace plumora::testing {

// The companion's scene, playback and pack selection over a virtual clock, as the overlay sees them.
struct OverlayCompanion
{
    VirtualClock clock;
    QTemporaryDir imageCache;
    SeededRandomSource random{5};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    CompanionPlaybackModel playback{{.scene = scene, .clock = clock, .random = random}};
    // A guest.
    AccessModel access{PlumoraUserProfile::guest(), false, clock.now(), QLocale::c()};
    UserStateModel userState{{.clock = clock, .defaults = *defaults, .initialStateUserKey = std::nullopt}};
    OverlayHostRelay overlayRelay;
    QuietDesktopChatModel chat{
        {.clock = clock, .defaults = *defaults, .companion = scene, .identity = nullptr}};
    CompanionPackSelection selection{
        {.scene = scene,
         .playback = playback,
         .clock = clock,
         .defaults = *defaults,
         .access = access,
         .userState = userState,
         .chat = chat,
         .overlay = overlayRelay,
         .policy = {},
         .sceneLoading = std::make_unique<SpineCompanionSceneLoading>(nullptr, imageCache.path())}};
};

} // namespace plumora::testing
