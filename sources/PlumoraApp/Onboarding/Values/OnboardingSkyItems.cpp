#include "PlumoraApp/Onboarding/Values/OnboardingSkyItems.h"

#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"

namespace plumora {

int OnboardingSkyItems::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant OnboardingSkyItems::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= m_items.size())
        return {};
    const OnboardingSkyItem& item = m_items[std::size_t(index.row())];
    switch (role) {
    case KindRole:
        return item.kind;
    case PictureRole:
        return item.picture;
    case HasPictureRole:
        return !item.picture.isEmpty();
    case CentreXRole:
        return item.x;
    case CentreYRole:
        return item.y;
    case ItemWidthRole:
        return item.width;
    case ItemHeightRole:
        return item.height;
    case TiltRole:
        return item.tilt;
    case BreathRole:
        return item.scale;
    case ItemOpacityRole:
        return item.opacity;
    case DepthRole:
        return item.z;
    case ShadowOpacityRole:
        return item.shadowOpacity;
    case ShadowRadiusRole:
        return item.shadowRadius;
    case ShownRole:
        return item.shown;
    case RiderRole:
        return QVariant::fromValue(qobject_cast<NativeSpineSceneReference*>(item.rider.data()));
    case RiderAnimationRole:
        return item.riderAnimation;
    case RiderSideRole:
        return item.riderSide;
    case RiderScaleXRole:
        return item.riderScaleX;
    case RiderScaleYRole:
        return item.riderScaleY;
    case RiderDropRole:
        return item.riderDrop;
    default:
        return {};
    }
}

QHash<int, QByteArray> OnboardingSkyItems::roleNames() const
{
    return {{KindRole, "kind"},
            {PictureRole, "picture"},
            {HasPictureRole, "hasPicture"},
            {CentreXRole, "centreX"},
            {CentreYRole, "centreY"},
            {ItemWidthRole, "itemWidth"},
            {ItemHeightRole, "itemHeight"},
            {TiltRole, "tilt"},
            {BreathRole, "breath"},
            {ItemOpacityRole, "itemOpacity"},
            {DepthRole, "depth"},
            {ShadowOpacityRole, "shadowOpacity"},
            {ShadowRadiusRole, "shadowRadius"},
            {ShownRole, "shown"},
            {RiderRole, "rider"},
            {RiderAnimationRole, "riderAnimation"},
            {RiderSideRole, "riderSide"},
            {RiderScaleXRole, "riderScaleX"},
            {RiderScaleYRole, "riderScaleY"},
            {RiderDropRole, "riderDrop"}};
}

void OnboardingSkyItems::setItems(std::vector<OnboardingSkyItem> items)
{
    if (items.size() != m_items.size()) {
        beginResetModel();
        m_items = std::move(items);
        endResetModel();
        return;
    }
    if (items == m_items)
        return;
    m_items = std::move(items);
    Q_EMIT dataChanged(index(0), index(int(m_items.size()) - 1));
}

} // namespace plumora
