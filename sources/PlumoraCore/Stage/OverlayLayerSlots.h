#pragma once

#include <optional>
#include <vector>

namespace plumora {

enum class OverlayRootCondition;
enum class OverlayStageCondition;

// Whether the root or the stage switches a layer's hit testing off, leaves it on, or leaves the
// decision to the layer itself.
enum class OverlayLayerHits { off, on, own };

// The overlay root's own children, in declaration order; the features register the others.
enum class OverlayRootSlot { desktopStage };

// The layers of the desktop stage, in list order; the floats are flattened into the same stack.
enum class DesktopStageLayerSlot {
    clearBackdrop,
    companion,
    petFloat,
    xpGainFloat,
    levelUpFloat,
    sleepZFloat,
};

// One slot of a layer table: its place in the list, its z-index (none where the layer sets its
// own) and its hit testing. Slots of equal z-index draw in list order, the later above. Features'
// layers are not slots: they register on the layer registry.
template <typename Slot> struct OverlayLayerSlotRow
{
    Slot slot;
    // The number of the layer in its list ("4b", "11").
    const char* listNumber;
    std::optional<double> zIndex;
    OverlayLayerHits hits;
};

namespace OverlayLayerSlots {

const std::vector<OverlayLayerSlotRow<OverlayRootSlot>>& rootRows();
const std::vector<OverlayLayerSlotRow<DesktopStageLayerSlot>>& stageRows();
const OverlayLayerSlotRow<OverlayRootSlot>& row(OverlayRootSlot slot);
const OverlayLayerSlotRow<DesktopStageLayerSlot>& row(DesktopStageLayerSlot slot);

// What the overlay root reads to decide which children exist.
struct RootFacts
{
    bool overlayShouldBeVisible = false;
    bool placementIsDesktop = true;
    bool placementTransitionPresent = false;
    bool suppressionTrackPresent = false;
    bool selectorPresented = false;
    bool selectorOverlayPromoted = false;
    bool cameraCapturePresented = false;
    bool cameraReviewPresent = false;
    bool cameraRecordingPresent = false;
    bool screensaverSystemActive = false;
    // A friend's gift delivery is presented; it mounts nothing here, but holds back the
    // neighbours that would share the companion with it.
    bool giftDeliveryPresented = false;

    bool operator==(const RootFacts&) const = default;
};

// The friends' and rewards' overlays need the companion's surfaces: not while the camera
// captures, reviews or records, not during the screensaver, and only while the overlay shows.
bool companionOverlaySurfacesMountable(const RootFacts& facts);
// Whether the facts let a registered child of the root mount that needs `condition`.
bool rootConditionHolds(OverlayRootCondition condition, const RootFacts& facts);
// Whether the root mounts its child `slot`.
bool rootSlotMounted(OverlayRootSlot slot, const RootFacts& facts);
// The root's own children that exist, in drawing order (z-index, then list order).
std::vector<OverlayRootSlot> mountedRootSlots(const RootFacts& facts);

// What the stage reads to decide which of its layers exist.
struct StageFacts
{
    // The companion stands above the stage's middle layers (an arrival's sky).
    bool companionRaised = false;
    // The companion is carried off the stage (something drawn in its place has it).
    bool companionCarriedOff = false;
    // The floats give way to what is drawn in their place.
    bool floatsHeld = false;
    // The stage's chrome stands aside while a picture is taken.
    bool chromeSuppressed = false;
    // The sleep Zs float over the figure.
    bool sleepZsFloat = false;
};

// Neither the companion nor the cards over its head show while it is carried off.
bool companionHidden(const StageFacts& facts);
// The floats show only while the stage's chrome is up and they are not held.
bool floatsMountable(const StageFacts& facts);
// The companion draws at 8 while it is raised, else at 0.
double companionZIndex(const StageFacts& facts);
// Whether the facts let a registered layer of the stage mount that needs `condition`.
bool stageConditionHolds(OverlayStageCondition condition, const StageFacts& facts);
// Whether the stage mounts its layer `slot`.
bool stageLayerMounted(DesktopStageLayerSlot slot, const StageFacts& facts);
// The stage's own layers that exist, in drawing order.
std::vector<DesktopStageLayerSlot> mountedStageLayers(const StageFacts& facts);

} // namespace OverlayLayerSlots

} // namespace plumora
