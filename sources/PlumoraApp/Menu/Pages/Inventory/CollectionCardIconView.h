#pragma once

#include "PlumoraApp/Menu/Pages/Inventory/InventoryPageItems.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// Draws a collection card's icon, as the tiles draw theirs.
class CollectionCardIconView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(plumora::CollectionCardItem* card READ card WRITE setCard NOTIFY cardChanged)

public:
    explicit CollectionCardIconView(QQuickItem* parent = nullptr);

    CollectionCardItem* card() const { return m_card; }
    void setCard(CollectionCardItem* card);
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void cardChanged();

private:
    QPointer<CollectionCardItem> m_card;
};

} // namespace plumora
