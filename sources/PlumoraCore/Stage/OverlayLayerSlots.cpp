#include "PlumoraCore/Stage/OverlayLayerSlots.h"

#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

#include <algorithm>

namespace plumora::OverlayLayerSlots {

namespace {

using Hits = OverlayLayerHits;
using Root = OverlayRootSlot;
using Stage = DesktopStageLayerSlot;

} // namespace

const std::vector<OverlayLayerSlotRow<OverlayRootSlot>>& rootRows()
{
    static const std::vector<OverlayLayerSlotRow<Root>> rows{
        {Root::desktopStage, "1", 0, Hits::own},
    };
    return rows;
}

const std::vector<OverlayLayerSlotRow<DesktopStageLayerSlot>>& stageRows()
{
    static const std::vector<OverlayLayerSlotRow<Stage>> rows{
        {Stage::clearBackdrop, "1", 0, Hits::off},
        // Raised to 8 while the companion is raised (companionZIndex).
        {Stage::companion, "5", 0, Hits::on},
        {Stage::petFloat, "11", 7, Hits::off},
        {Stage::xpGainFloat, "11", 7, Hits::off},
        {Stage::levelUpFloat, "11", 8, Hits::off},
        {Stage::sleepZFloat, "11", 7, Hits::off},
    };
    return rows;
}

const OverlayLayerSlotRow<OverlayRootSlot>& row(OverlayRootSlot slot)
{
    return rootRows()[static_cast<std::size_t>(slot)];
}

const OverlayLayerSlotRow<DesktopStageLayerSlot>& row(DesktopStageLayerSlot slot)
{
    return stageRows()[static_cast<std::size_t>(slot)];
}

bool companionOverlaySurfacesMountable(const RootFacts& f)
{
    if (f.cameraCapturePresented || f.cameraReviewPresent || f.cameraRecordingPresent ||
        f.screensaverSystemActive)
        return false;
    return f.overlayShouldBeVisible;
}

bool rootConditionHolds(OverlayRootCondition condition, const RootFacts& f)
{
    switch (condition) {
    case OverlayRootCondition::none:
        return true;
    case OverlayRootCondition::overlayShown:
        return f.overlayShouldBeVisible;
    case OverlayRootCondition::overlayShownOnTheDesktop:
        return f.overlayShouldBeVisible && f.placementIsDesktop;
    case OverlayRootCondition::companionAtTheNotch:
        return f.suppressionTrackPresent ||
               (f.overlayShouldBeVisible && (!f.placementIsDesktop || f.placementTransitionPresent));
    case OverlayRootCondition::companionSurfacesMountable:
        break;
    }
    return companionOverlaySurfacesMountable(f);
}

namespace {

// Stable by z-index; a layer that sets its own z-index is ordered as 0 here.
template <typename Slot, typename ZIndex>
std::vector<Slot> inDrawingOrder(std::vector<Slot> mounted, ZIndex zIndex)
{
    std::stable_sort(mounted.begin(), mounted.end(), [&](Slot a, Slot b) { return zIndex(a) < zIndex(b); });
    return mounted;
}

} // namespace

bool rootSlotMounted(OverlayRootSlot slot, const RootFacts& f)
{
    switch (slot) {
    case Root::desktopStage:
        break;
    }
    return f.overlayShouldBeVisible && (f.placementIsDesktop || f.placementTransitionPresent);
}

std::vector<OverlayRootSlot> mountedRootSlots(const RootFacts& facts)
{
    std::vector<OverlayRootSlot> mounted;
    for (const auto& r : rootRows())
        if (rootSlotMounted(r.slot, facts))
            mounted.push_back(r.slot);
    return inDrawingOrder(std::move(mounted), [](OverlayRootSlot s) { return row(s).zIndex.value_or(0); });
}

bool companionHidden(const StageFacts& f)
{
    return f.companionCarriedOff;
}

bool floatsMountable(const StageFacts& f)
{
    return !f.chromeSuppressed && !f.floatsHeld;
}

double companionZIndex(const StageFacts& f)
{
    return f.companionRaised ? 8 : 0;
}

bool stageConditionHolds(OverlayStageCondition condition, const StageFacts& f)
{
    switch (condition) {
    case OverlayStageCondition::none:
        return true;
    case OverlayStageCondition::chromeShown:
        break;
    }
    return !f.chromeSuppressed;
}

bool stageLayerMounted(DesktopStageLayerSlot slot, const StageFacts& f)
{
    const bool hidden = companionHidden(f);
    switch (slot) {
    case Stage::clearBackdrop:
        return true;
    case Stage::companion:
        return !hidden;
    case Stage::petFloat:
    case Stage::xpGainFloat:
    case Stage::levelUpFloat:
        return floatsMountable(f);
    case Stage::sleepZFloat:
        return floatsMountable(f) && f.sleepZsFloat;
    }
    return false;
}

std::vector<DesktopStageLayerSlot> mountedStageLayers(const StageFacts& facts)
{
    std::vector<DesktopStageLayerSlot> mounted;
    for (const auto& r : stageRows())
        if (stageLayerMounted(r.slot, facts))
            mounted.push_back(r.slot);
    return inDrawingOrder(std::move(mounted), [&facts](DesktopStageLayerSlot s) {
        return s == Stage::companion ? companionZIndex(facts) : row(s).zIndex.value_or(0);
    });
}

} // namespace plumora::OverlayLayerSlots
