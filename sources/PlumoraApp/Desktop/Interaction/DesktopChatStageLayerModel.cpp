#include "PlumoraApp/Desktop/Interaction/DesktopChatStageLayerModel.h"

namespace plumora {

DesktopChatStageLayerModel::DesktopChatStageLayerModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

} // namespace plumora
