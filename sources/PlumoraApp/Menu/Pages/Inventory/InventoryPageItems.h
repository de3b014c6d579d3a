#pragma once

#include "PlumoraApp/Menu/Pages/Inventory/DeferredThumbnail.h"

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
    DeferredThumbnail thumbnail;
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

// One card of the collection section: a part accessory the user started or finished.
class CollectionCardItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the collection cards model")
    Q_PROPERTY(QString accessoryID MEMBER accessoryID CONSTANT)
    // The catalog's name, else the accessory ID; shown as written.
    Q_PROPERTY(QString displayName MEMBER displayName CONSTANT)
    // Parts shown, 1 … total; total once completed.
    Q_PROPERTY(int collected MEMBER collected CONSTANT)
    Q_PROPERTY(int total MEMBER total CONSTANT)
    // Every part is there (the bar's accent turns, the count shows the check).
    Q_PROPERTY(bool full READ full CONSTANT)
    // "3/5".
    Q_PROPERTY(QString countText READ countText CONSTANT)
    // The glyph beside the count, and the icon's when there is no thumbnail.
    Q_PROPERTY(QString countSymbol READ countSymbol CONSTANT)
    Q_PROPERTY(QString iconSymbol READ iconSymbol CONSTANT)
    Q_PROPERTY(bool hasThumbnail READ hasThumbnail CONSTANT)
    // Exactly one part is missing: the complete-it button shows beside ask-a-friend.
    Q_PROPERTY(bool offersCompletion MEMBER offersCompletion CONSTANT)
    // Not finished yet: a friend can be asked for it.
    Q_PROPERTY(bool offersAskFriend READ offersAskFriend CONSTANT)
    // Completed and worn by the active companion: the share chip shows.
    Q_PROPERTY(bool showsShareChip MEMBER showsShareChip CONSTANT)
    Q_PROPERTY(QString completeHoverKey READ completeHoverKey CONSTANT)
    Q_PROPERTY(QString askHoverKey READ askHoverKey CONSTANT)

public:
    using QObject::QObject;
    bool full() const { return collected >= total; }
    QString countText() const { return QStringLiteral("%1/%2").arg(collected).arg(total); }
    QString countSymbol() const
    {
        return full() ? QStringLiteral("checkmark.circle.fill")
                      : QStringLiteral("puzzlepiece.extension.fill");
    }
    QString iconSymbol() const
    {
        return completed ? QStringLiteral("checkmark.seal.fill")
                         : QStringLiteral("puzzlepiece.extension.fill");
    }
    bool hasThumbnail() const { return !thumbnail.isNull(); }
    bool offersAskFriend() const { return !completed; }
    QString completeHoverKey() const { return QStringLiteral("collection-complete-") + accessoryID; }
    QString askHoverKey() const { return QStringLiteral("collection-ask-") + accessoryID; }

    QString accessoryID;
    QString displayName;
    int collected = 0;
    int total = 1;
    bool completed = false;
    bool offersCompletion = false;
    bool showsShareChip = false;
    DeferredThumbnail thumbnail;
};

} // namespace plumora
