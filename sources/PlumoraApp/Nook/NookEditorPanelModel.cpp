#include "PlumoraApp/Nook/NookEditorPanelModel.h"

#include "PlumoraApp/Nook/NookCustomizationActions.h"
#include "PlumoraApp/Nook/NookEditorPanelRules.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Nook/NookRoomModel.h"
#include "PlumoraAppSupport/TextEnum.h"

namespace plumora {

namespace {
std::optional<PlumoraNookFurnitureKind> kindNamed(const QString& name)
{
    return fromRawValue<PlumoraNookFurnitureKind>(name);
}
} // namespace

NookEditorPanelModel::NookEditorPanelModel(QObject* parent)
    : QObject(parent), m_rows(std::make_unique<NookRowsModel>(
                           QByteArrayList{"itemID", "title", "source", "selected", "placed", "badge",
                                          "firstColor", "secondColor", "decorative"}))
{
}

NookEditorPanelModel::~NookEditorPanelModel() = default;

void NookEditorPanelModel::setRoom(NookRoomModel* room)
{
    if (m_room == room)
        return;
    disconnect(m_roomConnection);
    m_room = room;
    if (room)
        m_roomConnection = connect(room, &NookRoomModel::roomChanged, this, &NookEditorPanelModel::rebuild);
    emit roomChanged();
    syncSelectedEditorKind();
    rebuild();
}

QStringList NookEditorPanelModel::kinds() const
{
    QStringList names;
    if (m_room)
        for (const PlumoraNookFurnitureKind kind : m_room->scene().editorKinds())
            names << rawValue(kind);
    return names;
}

QString NookEditorPanelModel::selectedEditorKindText() const
{
    return rawValue(m_selectedEditorKind);
}

QString NookEditorPanelModel::kindLabel(const QString& kind)
{
    const auto parsed = kindNamed(kind);
    return parsed ? NookEditorPanelRules::kindLabel(*parsed) : QString();
}

QString NookEditorPanelModel::kindSymbol(const QString& kind)
{
    const auto parsed = kindNamed(kind);
    return parsed ? NookEditorPanelRules::kindSymbol(*parsed) : QString();
}

void NookEditorPanelModel::syncSelectedEditorKind()
{
    if (m_room)
        setSelectedEditorKind(NookEditorPanelRules::syncedKind(m_room->scene(), m_selectedEditorKind));
}

void NookEditorPanelModel::tapKind(const QString& kind)
{
    const auto parsed = kindNamed(kind);
    if (!parsed || !m_room)
        return;
    setSelectedEditorKind(*parsed);
    NookPresentationModel& presentation = *m_room->presentation();
    presentation.setSelectedNookFurnitureItemID(NookEditorPanelRules::selectionAfterChipTap(
        m_room->scene(), m_room->state(), *parsed, presentation.selectedNookFurnitureItemID()));
}

void NookEditorPanelModel::tapTile(const QString& itemID)
{
    if (!m_room)
        return;
    const PlumoraNookScene scene = m_room->scene();
    const PlumoraNookFurnitureItem* item = scene.furnitureItem(itemID);
    if (!item)
        return;
    NookPresentationModel& presentation = *m_room->presentation();
    const NookTileTap tap = NookEditorPanelRules::tileTap(scene, m_room->state(), *item,
                                                          presentation.selectedNookFurnitureItemID());
    presentation.setSelectedNookFurnitureItemID(tap.selection);
    if (tap.placeInSlotID)
        m_room->actions()->setNookFurnitureItem(itemID, *tap.placeInSlotID);
}

void NookEditorPanelModel::reset()
{
    if (m_room)
        m_room->actions()->resetActiveNookLayout();
}

void NookEditorPanelModel::setSelectedEditorKind(PlumoraNookFurnitureKind kind)
{
    if (m_selectedEditorKind == kind)
        return;
    m_selectedEditorKind = kind;
    emit selectedEditorKindChanged();
    rebuild();
}

void NookEditorPanelModel::rebuild()
{
    std::vector<NookEditorTile> next;
    if (m_room) {
        const PlumoraNookScene scene = m_room->scene();
        // A new scene keeps the kind only when it has items of it.
        if (scene.id != m_sceneID) {
            m_sceneID = scene.id;
            const PlumoraNookFurnitureKind synced =
                NookEditorPanelRules::syncedKind(scene, m_selectedEditorKind);
            if (synced != m_selectedEditorKind) {
                m_selectedEditorKind = synced;
                emit selectedEditorKindChanged();
            }
        }
        const PlumoraCompanionNookCustomizationState state = m_room->state();
        const std::optional<QString> selected = NookEditorPanelRules::selectedEditorItemID(
            scene, m_selectedEditorKind, m_room->presentation()->selectedNookFurnitureItemID());
        const std::set<QString> placed = NookEditorPanelRules::placedItemIDs(scene, state);
        const std::map<QString, int> counts = NookEditorPanelRules::placementCounts(scene, state);
        for (const PlumoraNookFurnitureItem& item :
             NookEditorPanelRules::itemsOfKind(scene, m_selectedEditorKind)) {
            const auto [first, second] = NookEditorPanelRules::previewColors(item.id);
            next.push_back({.itemID = item.id,
                            .title = item.title,
                            .source = NookRoomModel::artSource(item.asset),
                            .selected = selected == item.id,
                            .placed = placed.contains(item.id),
                            .badge = NookEditorPanelRules::countBadge(item, counts),
                            .firstColor = first,
                            .secondColor = second,
                            .decorative = NookEditorPanelRules::isDecorative(item.kind)});
        }
    }
    if (next == m_tiles)
        return;
    m_tiles = std::move(next);
    QList<QVariantList> rows;
    for (const NookEditorTile& tile : m_tiles)
        rows.append({tile.itemID, tile.title, tile.source, tile.selected, tile.placed, tile.badge,
                     tile.firstColor, tile.secondColor, tile.decorative});
    m_rows->setRows(std::move(rows));
    emit tilesChanged();
}

} // namespace plumora
