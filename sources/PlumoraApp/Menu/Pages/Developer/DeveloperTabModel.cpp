#include "PlumoraApp/Menu/Pages/Developer/DeveloperTabModel.h"

#include "PlumoraApp/Menu/Pages/Developer/DeveloperTabCards.h"

namespace plumora {

DeveloperTabModel::DeveloperTabModel(const Cards& cards, QObject* parent) : QObject(parent), m_cards(cards) {}

QStringList DeveloperTabModel::cards() const
{
    return developerTabCardKeys();
}

} // namespace plumora
