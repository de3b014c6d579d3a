#include "PlumoraApp/Menu/Pages/Inventory/CollectionCardIconView.h"

#include "PlumoraApp/Menu/Pages/Inventory/AccessoryThumbnailView.h"

namespace plumora {

CollectionCardIconView::CollectionCardIconView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CollectionCardIconView::setCard(CollectionCardItem* card)
{
    if (m_card == card)
        return;
    m_card = card;
    Q_EMIT cardChanged();
    update();
}

void CollectionCardIconView::paint(QPainter* painter)
{
    if (m_card)
        AccessoryThumbnailView::paintFitted(*painter, m_card->thumbnail.image(), size());
}

} // namespace plumora
