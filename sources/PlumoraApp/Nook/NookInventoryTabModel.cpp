#include "PlumoraApp/Nook/NookInventoryTabModel.h"

#include "PlumoraApp/Nook/NookCustomizationActions.h"
#include "PlumoraApp/Nook/NookCustomizationStore.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Nook/NookRoomModel.h"
#include "PlumoraApp/Nook/PlumoraNookSceneCatalog.h"

namespace plumora {

namespace {
bool isCustomisable(const PlumoraNookScene& scene)
{
    return !scene.slotList.empty() && !scene.furnitureItems.empty();
}
} // namespace

NookInventoryTabModel::NookInventoryTabModel(NookRoomModel& room, QObject* parent)
    : QObject(parent), m_room(room),
      m_scenes(std::make_unique<NookRowsModel>(
          QByteArrayList{"sceneID", "title", "kindLabel", "active", "badge", "previewSource", "hoverKey"})),
      m_furniture(std::make_unique<NookRowsModel>(
          QByteArrayList{"itemID", "title", "source", "selected", "hoverKey"})),
      m_slotRows(std::make_unique<NookRowsModel>(
          QByteArrayList{"slotID", "title", "currentTitle", "fits", "placeTooltip"}))
{
    connect(&room, &NookRoomModel::roomChanged, this, &NookInventoryTabModel::rebuild);
    rebuild();
}

NookInventoryTabModel::~NookInventoryTabModel() = default;

void NookInventoryTabModel::editNook()
{
    // Setting the progress syncs the overlay's click-through before editing toggles.
    m_room.presentation()->setNookExpansionProgress(1.0);
    m_room.actions()->toggleNookEditing();
}

void NookInventoryTabModel::selectItem(const QString& itemID)
{
    m_room.presentation()->setSelectedNookFurnitureItemID(itemID);
}

void NookInventoryTabModel::placeSelected(const QString& slotID)
{
    if (const std::optional<QString>& selected = m_room.presentation()->selectedNookFurnitureItemID())
        m_room.actions()->setNookFurnitureItem(*selected, slotID);
}

void NookInventoryTabModel::rebuild()
{
    const PlumoraNookScene active = m_room.scene();
    const PlumoraCompanionNookCustomizationState state = m_room.state();
    const QString companionID = m_room.store().activeCompanionID();

    QList<QVariantList> scenes;
    for (const PlumoraNookScene& scene : PlumoraNookSceneCatalog::scenes(companionID)) {
        const bool isActive = scene.id == active.id;
        scenes.append({scene.id, scene.title,
                       isCustomisable(scene) ? QStringLiteral("Custom") : QStringLiteral("Scene"), isActive,
                       isActive ? QStringLiteral("Active") : QStringLiteral("Set"),
                       NookRoomModel::artSource(scene.preview),
                       QStringLiteral("inventory-nook-scene-") + scene.id});
    }
    m_scenes->setRows(std::move(scenes));

    const std::optional<QString>& selection = m_room.presentation()->selectedNookFurnitureItemID();
    QList<QVariantList> furniture;
    for (const PlumoraNookFurnitureItem& item : active.furnitureItems)
        furniture.append({item.id, item.title, NookRoomModel::artSource(item.asset), selection == item.id,
                          QStringLiteral("inventory-nook-furniture-") + item.id});
    m_furniture->setRows(std::move(furniture));

    const PlumoraNookFurnitureItem* selected = active.furnitureItem(selection);
    QList<QVariantList> slotRows;
    for (const PlumoraNookSlot& slot : active.activeSlots(state)) {
        const PlumoraNookFurnitureItem* current = active.furnitureItem(state.itemID(slot, active));
        const bool fits = selected && slot.accepts(selected->kind);
        slotRows.append(
            {slot.id, slot.title, current ? current->title : QStringLiteral("Empty"), fits,
             fits ? QStringLiteral("Place selected item") : QStringLiteral("Selected item does not fit")});
    }
    m_slotRows->setRows(std::move(slotRows));
}

} // namespace plumora
