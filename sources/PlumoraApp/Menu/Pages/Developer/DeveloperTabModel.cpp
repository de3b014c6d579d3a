#include "PlumoraApp/Menu/Pages/Developer/DeveloperTabModel.h"

#include "PlumoraApp/Menu/Pages/Developer/DeveloperPageScroll.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperTabCards.h"

namespace plumora {

DeveloperTabModel::DeveloperTabModel(const Cards& cards, QObject* parent) : QObject(parent), m_cards(cards) {}

QStringList DeveloperTabModel::cards() const
{
    return developerTabCardKeys();
}

double DeveloperTabModel::wheelScrolledContentY(double contentY, double contentHeight, double viewHeight,
                                                int angleDeltaY, int pixelDeltaY) const
{
    return DeveloperPageScroll::scrolledContentY(contentY, contentHeight, viewHeight, angleDeltaY,
                                                 pixelDeltaY);
}

} // namespace plumora
