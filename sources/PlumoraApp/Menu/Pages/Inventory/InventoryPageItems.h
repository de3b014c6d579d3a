#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The values one view of the inventory page shows, rebuilt whole when the model changes; the
// views only read them and call the page model's operations.

// One colour dot of an accessory tile.
class InventoryAccessoryDot : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the inventory page model")
    Q_PROPERTY(QString variationID MEMBER variationID CONSTANT)
    // The tooltip.
    Q_PROPERTY(QString displayName MEMBER displayName CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)

public:
    using QObject::QObject;
    QString variationID;
    QString displayName;
    QColor color;
    bool selected = false;
};

// One accessory of the grid.
class InventoryAccessoryTile : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the inventory page model")
    Q_PROPERTY(QString packID MEMBER packID CONSTANT)
    Q_PROPERTY(QString accessoryID MEMBER accessoryID CONSTANT)
    Q_PROPERTY(QString displayName MEMBER displayName CONSTANT)
    Q_PROPERTY(bool equipped MEMBER equipped CONSTANT)
    // The rarity tint of the selected variation.
    Q_PROPERTY(QColor haloColor MEMBER haloColor CONSTANT)
    // The moving shine, while the tile is visible.
    Q_PROPERTY(bool mythic MEMBER mythic CONSTANT)
    Q_PROPERTY(bool hasThumbnail READ hasThumbnail CONSTANT)
    Q_PROPERTY(QString hoverKey MEMBER hoverKey CONSTANT)
    // The drag's data (of the figure's accessory type); empty without a variation: no drag.
    Q_PROPERTY(QString dragData MEMBER dragData CONSTANT)
    // The colour dots, in one or two rows; empty for fewer than two variations.
    Q_PROPERTY(QQmlListProperty<plumora::InventoryAccessoryDot> firstDotRow READ firstDotRowList CONSTANT)
    Q_PROPERTY(QQmlListProperty<plumora::InventoryAccessoryDot> secondDotRow READ secondDotRowList CONSTANT)

public:
    using QObject::QObject;
    bool hasThumbnail() const { return !thumbnail.isNull(); }
    QQmlListProperty<InventoryAccessoryDot> firstDotRowList() { return {this, &firstDotRow}; }
    QQmlListProperty<InventoryAccessoryDot> secondDotRowList() { return {this, &secondDotRow}; }

    QString packID;
    QString accessoryID;
    QString displayName;
    bool equipped = false;
    QColor haloColor;
    bool mythic = false;
    QImage thumbnail;
    QString hoverKey;
    QString dragData;
    QList<InventoryAccessoryDot*> firstDotRow;
    QList<InventoryAccessoryDot*> secondDotRow;
};

// A titled grid of tiles.
class InventoryAccessorySectionItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the inventory page model")
    Q_PROPERTY(QString heading MEMBER heading CONSTANT)
    Q_PROPERTY(QQmlListProperty<plumora::InventoryAccessoryTile> tiles READ tileList CONSTANT)

public:
    using QObject::QObject;
    QQmlListProperty<InventoryAccessoryTile> tileList() { return {this, &tiles}; }
    QString heading;
    QList<InventoryAccessoryTile*> tiles;
};

// One food card.
class InventoryFoodCardItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the inventory page model")
    // The food's raw value, handed back to feed().
    Q_PROPERTY(QString food MEMBER food CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(bool empty MEMBER empty CONSTANT)
    Q_PROPERTY(QString countText MEMBER countText CONSTANT)
    Q_PROPERTY(QString badgeTitle MEMBER badgeTitle CONSTANT)
    Q_PROPERTY(QString hoverKey MEMBER hoverKey CONSTANT)

public:
    using QObject::QObject;
    QString food;
    QString name;
    QString symbol;
    bool empty = false;
    QString countText;
    QString badgeTitle;
    QString hoverKey;
};

} // namespace plumora
