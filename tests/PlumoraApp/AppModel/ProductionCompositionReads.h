#pragma once

#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

#include <algorithm>
#include <optional>

namespace plumora::testing {

// What the production composition's tests read of the built model: the parts a composition holds,
// by the composition, and whether a handed part is the built one.

// Whether `handed` is `built` seen through the interface the receiving part asks for.
template <typename Port, typename Part> bool isThePart(const Port* handed, const Part* built)
{
    return handed != nullptr && handed == static_cast<const Port*>(built);
}

inline const CompanionAnimationNeighbours& animation(AppModel& m)
{
    return m.companionParts().animationParts->services().neighbours;
}

inline const DesktopContextMonitor::Ports& context(AppModel& m)
{
    return m.desktopAutonomyParts().desktopContext->ports();
}

inline const CommunityChatController& community(AppModel& m)
{
    return *m.socialParts().communityChatController;
}

inline const AccountPorts& account(AppModel& m)
{
    return m.accountParts().account->ports();
}

inline const MenuSurfaceLifecyclePorts& menuSurface(AppModel& m)
{
    return m.menuParts().menu->lifecycle()->ports();
}

inline CompanionPackSelection& selection(AppModel& m)
{
    return *m.companionParts().companionSelection;
}

inline DesktopPlacementParts& placement(AppModel& m)
{
    return *m.desktopSubsystemParts().placement;
}

inline DesktopLocomotionParts& locomotion(AppModel& m)
{
    return *m.desktopSubsystemParts().locomotion;
}

inline DesktopCompanionStageState& stageState(AppModel& m)
{
    return *m.desktopSubsystemParts().stage->desktopStageState;
}

// The layer a feature registered on the stage under `name`, if any did.
inline std::optional<OverlayLayerRegistry::Row> stageLayerRow(AppModel& m, const QString& name)
{
    const std::vector<OverlayLayerRegistry::Row> rows = stageState(m).layers().rows(OverlayLayerPlace::stage);
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const OverlayLayerRegistry::Row& r) { return r.layer.name == name; });
    if (row == rows.end())
        return std::nullopt;
    return *row;
}

inline const ApplicationLifecycleParts& bootstrap(AppModel& m)
{
    return m.lifecycle().parts();
}

// One part the shell is handed: what it got and the model's own part, both as the type the shell
// holds, so a part seen through one of its interfaces compares equal.
struct PartRow
{
    const char* name;
    const void* part;
    const void* expected;
};

template <typename Held, typename Part> PartRow row(const char* name, Held* part, Part* expected)
{
    return {name, part, static_cast<Held*>(expected)};
}

} // namespace plumora::testing
