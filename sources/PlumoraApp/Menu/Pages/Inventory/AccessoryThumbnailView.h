#pragma once

#include "PlumoraApp/Menu/Pages/Inventory/InventoryPageItems.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// Draws a tile's thumbnail fitted into the item, aspect kept, smoothly scaled.
class AccessoryThumbnailView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(plumora::InventoryAccessoryTile* tile READ tile WRITE setTile NOTIFY tileChanged)

public:
    explicit AccessoryThumbnailView(QQuickItem* parent = nullptr);

    InventoryAccessoryTile* tile() const { return m_tile; }
    void setTile(InventoryAccessoryTile* tile);
    void paint(QPainter* painter) override;

    // Draws `image` fitted into `area`, aspect kept and centred, smoothly scaled.
    static void paintFitted(QPainter& painter, const QImage& image, const QSizeF& area);

Q_SIGNALS:
    void tileChanged();

private:
    QPointer<InventoryAccessoryTile> m_tile;
};

} // namespace plumora
