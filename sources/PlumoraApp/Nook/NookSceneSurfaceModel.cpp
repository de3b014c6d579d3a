#include "PlumoraApp/Nook/NookSceneSurfaceModel.h"

#include "PlumoraApp/Nook/NookDropResolver.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Nook/NookRoomModel.h"

namespace plumora {

namespace {

QString roleText(NookSceneLayer::Role role)
{
    switch (role) {
    case NookSceneLayer::Role::background:
        return QStringLiteral("background");
    case NookSceneLayer::Role::gradient:
        return QStringLiteral("gradient");
    case NookSceneLayer::Role::decoration:
        return QStringLiteral("decoration");
    case NookSceneLayer::Role::furniture:
        return QStringLiteral("furniture");
    case NookSceneLayer::Role::companion:
        return QStringLiteral("companion");
    case NookSceneLayer::Role::slotTarget:
        return QStringLiteral("slotTarget");
    }
    return {};
}

QVariantList rowOf(const NookSceneLayer& layer)
{
    const QString key =
        roleText(layer.role) + u'/' + layer.id + (layer.mirror ? QStringLiteral("/mirror") : QString());
    return {key,
            roleText(layer.role),
            layer.id,
            layer.role == NookSceneLayer::Role::gradient ? QUrl() : NookRoomModel::artSource(layer.image),
            layer.zIndex,
            layer.center.x() - layer.size.width() / 2,
            layer.center.y() - layer.size.height() / 2,
            layer.size.width(),
            layer.size.height(),
            layer.offset.x(),
            layer.offset.y(),
            layer.scale,
            layer.enabled,
            layer.showsMarker,
            layer.title,
            layer.fillOpacity,
            layer.lineOpacity};
}

} // namespace

NookSceneSurfaceModel::NookSceneSurfaceModel(QObject* parent)
    : QObject(parent), m_rows(std::make_unique<NookRowsModel>(QByteArrayList{
                           "layerKey", "layerRole", "layerID", "source", "layerZ", "layerX", "layerY",
                           "layerWidth", "layerHeight", "offsetX", "offsetY", "artScale", "targetEnabled",
                           "showsMarker", "title", "fillOpacity", "lineOpacity"}))
{
}

NookSceneSurfaceModel::~NookSceneSurfaceModel() = default;

void NookSceneSurfaceModel::setRoom(NookRoomModel* room)
{
    if (m_room == room)
        return;
    disconnect(m_roomConnection);
    m_room = room;
    if (room)
        m_roomConnection = connect(room, &NookRoomModel::roomChanged, this, &NookSceneSurfaceModel::rebuild);
    emit inputsChanged();
    rebuild();
}

void NookSceneSurfaceModel::setEditing(bool value)
{
    if (m_editing == value)
        return;
    m_editing = value;
    if (!value)
        setDropTargetedSlotID(std::nullopt);
    emit inputsChanged();
    rebuild();
}

void NookSceneSurfaceModel::setInput(double& field, double value)
{
    if (field == value)
        return;
    field = value;
    emit inputsChanged();
    rebuild();
}

QRectF NookSceneSurfaceModel::companionFrame() const
{
    for (const NookSceneLayer& layer : m_layers)
        if (layer.role == NookSceneLayer::Role::companion)
            return {layer.center.x() - layer.size.width() / 2, layer.center.y() - layer.size.height() / 2,
                    layer.size.width(), layer.size.height()};
    return {};
}

void NookSceneSurfaceModel::dragMoved(double x, double y)
{
    if (!m_room || !m_editing)
        return;
    setDropTargetedSlotID(NookDropResolver::targetedSlotID(m_room->scene(), m_room->state(),
                                                           {m_surfaceWidth, m_surfaceHeight}, {x, y}));
}

void NookSceneSurfaceModel::dragExited()
{
    setDropTargetedSlotID(std::nullopt);
}

bool NookSceneSurfaceModel::drop(double x, double y, const QString& text)
{
    // The highlight goes before the drop is reported.
    setDropTargetedSlotID(std::nullopt);
    if (!m_room || !m_editing)
        return false;
    const std::optional<QString> slot = NookDropResolver::dropSlotID(
        m_room->scene(), m_room->state(), {m_surfaceWidth, m_surfaceHeight}, {x, y}, text);
    if (!slot)
        return false;
    emit itemDropped(*slot, text);
    return true;
}

void NookSceneSurfaceModel::setDropTargetedSlotID(const std::optional<QString>& slotID)
{
    if (m_dropTargetedSlotID == slotID)
        return;
    m_dropTargetedSlotID = slotID;
    emit dropTargetedSlotIDChanged();
    rebuild();
}

void NookSceneSurfaceModel::rebuild()
{
    std::vector<NookSceneLayer> next;
    if (m_room && m_surfaceWidth > 0 && m_surfaceHeight > 0) {
        const PlumoraNookScene scene = m_room->scene();
        const PlumoraCompanionNookCustomizationState state = m_room->state();
        next = NookSceneLayout::layers(
            {.scene = scene,
             .state = state,
             .surface = {m_surfaceWidth, m_surfaceHeight},
             .framing = {.couchScaleBoost = m_couchScaleBoost,
                         .couchLift = m_couchLift,
                         .windowScaleBoost = m_windowScaleBoost,
                         .windowLift = m_windowLift,
                         .decorOutwardShift = m_decorOutwardShift},
             .isEditing = m_editing,
             .selectedFurnitureItemID = m_room->presentation()->selectedNookFurnitureItemID(),
             .dropTargetedSlotID = m_dropTargetedSlotID},
            m_room->imageSizes());
    }
    if (next == m_layers)
        return;
    m_layers = std::move(next);
    // While the nook opens only the numbers change: the rows keep their keys and the delegates stay.
    QList<QVariantList> rows;
    for (const NookSceneLayer& layer : m_layers)
        rows.append(rowOf(layer));
    m_rows->setRows(std::move(rows));
    emit layersChanged();
}

} // namespace plumora
