#include "PlumoraApp/Nook/NookParts.h"

#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"

namespace plumora {

NookParts::NookParts(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    store = std::make_unique<NookCustomizationStore>(env.defaults, needs.userState, env.diagnostics);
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
    // The editor's selection starts at the active scene's first item.
    const PlumoraNookScene scene = store->activeNookScene();
    if (!scene.furnitureItems.empty())
        needs.presentation.setSelectedNookFurnitureItemID(scene.furnitureItems.front().id);
}

NookParts::~NookParts() = default;

} // namespace plumora
