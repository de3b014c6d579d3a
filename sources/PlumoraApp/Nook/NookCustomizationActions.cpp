#include "PlumoraApp/Nook/NookCustomizationActions.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Nook/NookCustomizationStore.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Nook/NookRegistrationGate.h"
#include "PlumoraApp/Nook/PlumoraNookSceneCatalog.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"

#include <algorithm>

namespace plumora {

NookRegistrationGate::~NookRegistrationGate() = default;

namespace {

// Which slots lose an item placed elsewhere: with per-side uniqueness only those of its side.
bool sameSideGroup(const QString& slotID, const QString& otherSlotID)
{
    return nookSide(slotID) == nookSide(otherSlotID);
}

// The slot takes the item: its kind, and for a slot another unlocks, the parent's item.
bool slotTakes(const PlumoraNookScene& scene, const PlumoraCompanionNookCustomizationState& state,
               const PlumoraNookSlot& slot, const PlumoraNookFurnitureItem& item)
{
    return slot.accepts(item.kind) && state.isUnlocked(slot, scene);
}

} // namespace

NookCustomizationActions::NookCustomizationActions(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

NookCustomizationActions::~NookCustomizationActions() = default;

bool NookCustomizationActions::passesRegistrationGate()
{
    if (m_parts.access.companionFeaturesUnlocked())
        return true;
    m_parts.registrationGate.presentRegistrationGate(QStringLiteral("Create an account to style ") +
                                                         m_parts.companionName.companionName() +
                                                         QStringLiteral("'s nook."),
                                                     true, false);
    return false;
}

void NookCustomizationActions::selectFirstItem(const PlumoraNookScene& scene)
{
    m_parts.presentation.setSelectedNookFurnitureItemID(
        scene.furnitureItems.empty() ? std::nullopt
                                     : std::optional<QString>(scene.furnitureItems.front().id));
}

void NookCustomizationActions::activateNookScene(const QString& sceneID)
{
    if (m_parts.settings.featureFlags().nooks == PlumoraFeatureAvailability::off) {
        m_parts.status.setStatusMessage(featureOffStatus);
        return;
    }
    if (!passesRegistrationGate())
        return;
    const PlumoraNookScene& scene = PlumoraNookSceneCatalog::scene(sceneID);
    const QString companionID = m_parts.store.activeCompanionID();
    const std::vector<PlumoraNookScene> offered = PlumoraNookSceneCatalog::scenes(companionID);
    if (std::ranges::none_of(offered,
                             [&](const PlumoraNookScene& candidate) { return candidate.id == scene.id; }))
        return;

    bool sceneChanged = false;
    m_parts.store.updateNookCustomizationState(companionID,
                                               [&](PlumoraCompanionNookCustomizationState& state) {
                                                   sceneChanged = state.selectedSceneID != scene.id;
                                                   state.selectedSceneID = scene.id;
                                                   state.placementsBySlotID = state.resolvedPlacements(scene);
                                               });
    selectFirstItem(scene);
    m_parts.status.setStatusMessage(m_parts.companionName.companionName() +
                                    QStringLiteral("'s nook is set to ") + scene.title);
    if (!sceneChanged)
        return;
    m_parts.progression.applyCareActionToActiveCompanion(PlumoraCareAction::equipNewNook, 1);
    m_parts.progression.recordMissionEvent(
        PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::nookEquipped));
    if (m_parts.analytics)
        m_parts.analytics->captureNookCustomized(companionID, scene.id);
}

void NookCustomizationActions::setNookFurnitureItem(const QString& itemID, const QString& slotID)
{
    if (!passesRegistrationGate())
        return;
    const QString companionID = m_parts.store.activeCompanionID();
    const PlumoraCompanionNookCustomizationState current = m_parts.store.nookCustomizationState(companionID);
    const PlumoraNookScene scene = NookCustomizationStore::resolvedNookScene(companionID, current);
    const PlumoraNookSlot* slot = scene.slot(slotID);
    const PlumoraNookFurnitureItem* item = scene.furnitureItem(itemID);
    if (!slot || !item || !slotTakes(scene, current, *slot, *item)) {
        m_parts.status.setStatusMessage(refusedStatus);
        return;
    }

    m_parts.store.updateNookCustomizationState(
        companionID, [&](PlumoraCompanionNookCustomizationState& state) {
            state.selectedSceneID = scene.id;
            state.placementsBySlotID = state.resolvedPlacements(scene);
            for (auto& [otherSlotID, placedItemID] : state.placementsBySlotID) {
                if (otherSlotID == slotID || placedItemID != itemID)
                    continue;
                const PlumoraNookSlot* other = scene.slot(otherSlotID);
                if (!other || !other->isClearable)
                    continue;
                if (scene.perSideUniqueness && !sameSideGroup(slotID, otherSlotID))
                    continue;
                placedItemID.clear();
            }
            state.placementsBySlotID[slotID] = itemID;
            state.clearPlacementsOfLockedSlots(scene);
        });
    m_parts.status.setStatusMessage(item->title + QStringLiteral(" placed in ") + slot->title);
    m_parts.progression.recordMissionEvent(
        PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::nookEquipped));
}

void NookCustomizationActions::toggleNookSlot(const QString& slotID)
{
    const PlumoraCompanionNookCustomizationState state = m_parts.store.activeNookState();
    const PlumoraNookScene scene = m_parts.store.activeNookScene();
    const PlumoraNookSlot* slot = scene.slot(slotID);
    if (!slot)
        return;
    const std::optional<QString>& selected = m_parts.presentation.selectedNookFurnitureItemID();
    if (const PlumoraNookFurnitureItem* item = scene.furnitureItem(selected);
        item && slot->accepts(item->kind)) {
        setNookFurnitureItem(item->id, slotID);
        return;
    }
    if (slot->isClearable && state.itemID(*slot, scene))
        clearNookSlot(slotID);
}

void NookCustomizationActions::clearNookSlot(const QString& slotID)
{
    const QString companionID = m_parts.store.activeCompanionID();
    const PlumoraNookScene scene = m_parts.store.activeNookScene();
    // A slot the scene does not have is left alone too: clearing it would only store a key that
    // names nothing.
    const PlumoraNookSlot* slot = scene.slot(slotID);
    if (!slot || !slot->isClearable)
        return;
    if (!passesRegistrationGate())
        return;
    m_parts.store.updateNookCustomizationState(companionID,
                                               [&](PlumoraCompanionNookCustomizationState& state) {
                                                   state.selectedSceneID = scene.id;
                                                   state.placementsBySlotID = state.resolvedPlacements(scene);
                                                   state.placementsBySlotID[slotID] = QString();
                                                   state.clearPlacementsOfLockedSlots(scene);
                                               });
}

void NookCustomizationActions::resetActiveNookLayout()
{
    if (!passesRegistrationGate())
        return;
    const PlumoraNookScene scene = m_parts.store.activeNookScene();
    m_parts.store.updateNookCustomizationState(m_parts.store.activeCompanionID(),
                                               [&](PlumoraCompanionNookCustomizationState& state) {
                                                   state.selectedSceneID = scene.id;
                                                   state.placementsBySlotID = scene.defaultPlacements;
                                               });
    selectFirstItem(scene);
    m_parts.status.setStatusMessage(scene.title + QStringLiteral(" layout reset"));
}

void NookCustomizationActions::toggleNookEditing()
{
    m_parts.presentation.toggleNookEditing(m_parts.store.activeNookScene());
}

void NookCustomizationActions::startNookEditing()
{
    if (!m_parts.presentation.nookEditingEnabled())
        toggleNookEditing();
}

} // namespace plumora
