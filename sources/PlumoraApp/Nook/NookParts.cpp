#include "PlumoraApp/Nook/NookParts.h"

#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Progression/ProgressionParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/ResourceBundle.h"

namespace plumora {

NookParts::Needs NookParts::Needs::from(const AppCommonParts& common, CompanionParts& companionParts,
                                        ProgressionParts& progressionParts,
                                        NookRegistrationGate& registrationGate)
{
    return Needs{.env = common.env,
                 .presentation = common.nook,
                 .userState = common.userState,
                 .settings = common.settings,
                 .status = common.status,
                 .access = common.access,
                 .desktopChat = *companionParts.desktopChat,
                 .progression = *progressionParts.progression,
                 .registrationGate = registrationGate,
                 .companionScene = common.companionScene,
                 .animationResolution = *companionParts.animationResolution,
                 .notchActivities = *companionParts.animationParts->notch()};
}

NookParts::NookParts(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    store = std::make_unique<NookCustomizationStore>(NookCustomizationStore::Parts{
        .defaults = env.defaults, .userState = needs.userState, .diagnostics = env.diagnostics});
    actions = std::make_unique<NookCustomizationActions>(
        NookCustomizationActions::Parts{.store = *store,
                                        .presentation = needs.presentation,
                                        .settings = needs.settings,
                                        .status = needs.status,
                                        .access = needs.access,
                                        .companionName = needs.desktopChat,
                                        .progression = needs.progression,
                                        .registrationGate = needs.registrationGate,
                                        .analytics = env.analytics});
    room = std::make_unique<NookRoomModel>(
        NookRoomModel::Parts{.store = *store,
                             .presentation = needs.presentation,
                             .actions = *actions,
                             .resources = PlumoraAppResourceBundle::bundle()});
    beats =
        std::make_unique<NookActivityBeats>(NookActivityBeats::Parts{.presentation = needs.presentation,
                                                                     .scene = needs.companionScene,
                                                                     .resolution = needs.animationResolution,
                                                                     .notch = needs.notchActivities,
                                                                     .settings = needs.settings,
                                                                     .chat = needs.desktopChat,
                                                                     .random = env.random,
                                                                     .diagnostics = env.diagnostics});
    beatRunner = std::make_unique<NookActivityBeatRunner>(
        NookActivityBeatRunner::Parts{.room = *room, .beats = *beats, .clock = env.clock});
    companionAnimation = std::make_unique<NookCompanionAnimationModel>(
        NookCompanionAnimationModel::Parts{.room = *room,
                                           .presentation = needs.presentation,
                                           .scene = needs.companionScene,
                                           .resolution = needs.animationResolution,
                                           .views = *beatRunner});
    overlay =
        std::make_unique<NookOverlayModel>(NookOverlayModel::Parts{.clock = env.clock,
                                                                   .room = *room,
                                                                   .presentation = needs.presentation,
                                                                   .companionAnimation = *companionAnimation,
                                                                   .beats = *beatRunner});
    inventoryTab = std::make_unique<NookInventoryTabModel>(*room);
    // The editor's selection starts at the active scene's first item, and starts there again
    // for each companion chosen.
    NookPresentationModel& presentation = needs.presentation;
    NookCustomizationStore& nookStore = *store;
    const auto selectFirstItem = [&presentation, &nookStore] {
        const PlumoraNookScene scene = nookStore.activeNookScene();
        presentation.setSelectedNookFurnitureItemID(
            scene.furnitureItems.empty() ? std::nullopt
                                         : std::optional<QString>(scene.furnitureItems.front().id));
    };
    selectFirstItem();
    QObject::connect(&needs.userState, &UserStateModel::activeProgressionCompanionIDChanged, store.get(),
                     selectFirstItem);
}

NookParts::~NookParts() = default;

} // namespace plumora
