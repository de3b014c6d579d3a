#include "PlumoraApp/Menu/Pages/Developer/DeveloperTabModel.h"

#include "PlumoraApp/Menu/Pages/Developer/DeveloperTabCards.h"

namespace plumora {

DeveloperTabModel::DeveloperTabModel(DeveloperRuntimeCardModel& runtimeCard, QObject* parent)
    : QObject(parent), m_runtimeCard(runtimeCard)
{
}

QStringList DeveloperTabModel::cards() const
{
    return builtDeveloperTabCardKeys();
}

} // namespace plumora
