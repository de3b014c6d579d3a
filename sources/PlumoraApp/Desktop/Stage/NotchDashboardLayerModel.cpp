#include "PlumoraApp/Desktop/Stage/NotchDashboardLayerModel.h"

namespace plumora {

NotchDashboardLayerModel::NotchDashboardLayerModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

} // namespace plumora
