#include "PlumoraApp/Nook/NookSceneSurfaceModel.h"

#include "PlumoraApp/Nook/NookDropResolver.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Nook/NookRoomModel.h"

#include <algorithm>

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

bool sameRows(const std::vector<NookSceneLayer>& a, const std::vector<NookSceneLayer>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const NookSceneLayer& x, const NookSceneLayer& y) {
                          return x.role == y.role && x.id == y.id && x.mirror == y.mirror;
                      });
}

} // namespace

NookSceneSurfaceModel::NookSceneSurfaceModel(QObject* parent) : QAbstractListModel(parent) {}

NookSceneSurfaceModel::~NookSceneSurfaceModel() = default;

int NookSceneSurfaceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_layers.size());
}

QVariant NookSceneSurfaceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_layers.size()))
        return {};
    const NookSceneLayer& layer = m_layers[size_t(index.row())];
    switch (role) {
    case RoleRole:
        return roleText(layer.role);
    case SlotIDRole:
        return layer.id;
    case SourceRole:
        return layer.role == NookSceneLayer::Role::gradient ? QUrl() : NookRoomModel::artSource(layer.image);
    case ZRole:
        return layer.zIndex;
    case XRole:
        return layer.center.x() - layer.size.width() / 2;
    case YRole:
        return layer.center.y() - layer.size.height() / 2;
    case WidthRole:
        return layer.size.width();
    case HeightRole:
        return layer.size.height();
    case OffsetXRole:
        return layer.offset.x();
    case OffsetYRole:
        return layer.offset.y();
    case ArtScaleRole:
        return layer.scale;
    case EnabledRole:
        return layer.enabled;
    case ShowsMarkerRole:
        return layer.showsMarker;
    case TitleRole:
        return layer.title;
    case FillOpacityRole:
        return layer.fillOpacity;
    case LineOpacityRole:
        return layer.lineOpacity;
    default:
        return {};
    }
}

QHash<int, QByteArray> NookSceneSurfaceModel::roleNames() const
{
    return {{RoleRole, "layerRole"},
            {SlotIDRole, "layerID"},
            {SourceRole, "source"},
            {ZRole, "layerZ"},
            {XRole, "layerX"},
            {YRole, "layerY"},
            {WidthRole, "layerWidth"},
            {HeightRole, "layerHeight"},
            {OffsetXRole, "offsetX"},
            {OffsetYRole, "offsetY"},
            {ArtScaleRole, "artScale"},
            {EnabledRole, "targetEnabled"},
            {ShowsMarkerRole, "showsMarker"},
            {TitleRole, "title"},
            {FillOpacityRole, "fillOpacity"},
            {LineOpacityRole, "lineOpacity"}};
}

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
    // While the nook opens only the numbers change: the delegates stay and are told so.
    if (sameRows(next, m_layers) && !next.empty()) {
        m_layers = std::move(next);
        emit dataChanged(index(0), index(int(m_layers.size()) - 1));
    } else {
        beginResetModel();
        m_layers = std::move(next);
        endResetModel();
    }
    emit layersChanged();
}

} // namespace plumora
