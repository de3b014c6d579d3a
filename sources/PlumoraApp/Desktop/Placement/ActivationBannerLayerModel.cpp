#include "PlumoraApp/Desktop/Placement/ActivationBannerLayerModel.h"

namespace plumora {

ActivationBannerLayerModel::ActivationBannerLayerModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_placement(parts.placement), m_scene(parts.scene)
{
}

} // namespace plumora
