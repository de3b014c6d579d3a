#include "PlumoraApp/Rewards/Quests/QuestsSurfaceModel.h"

namespace plumora {

QuestsSurfaceModel::QuestsSurfaceModel(const Sources& sources, QObject* parent)
    : QObject(parent), m_sources(sources)
{
}

QuestsSurfaceModel::~QuestsSurfaceModel() = default;

} // namespace plumora
