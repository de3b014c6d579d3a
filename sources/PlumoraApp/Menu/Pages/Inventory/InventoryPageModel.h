#pragma once

#include "PlumoraApp/Menu/Pages/Inventory/CollectionCardsModel.h"
#include "PlumoraApp/Menu/Pages/Inventory/InventoryPageItems.h"
#include "PlumoraApp/Nook/NookInventoryTabModel.h"
#include "PlumoraApp/Shop/AccessoryThumbnailCache.h"
#include "PlumoraCompanionKit/Models/CompanionAccessoryCatalog.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <set>

namespace plumora {

class AccessModel;
class CompanionPack;
class AccessoryWardrobe;
class AppSettingsModel;
class CompanionSceneModel;
class InventoryFeeding;
class MenuRoutingModel;
class UserStateModel;

// The menu's inventory page: its header, sub-tabs, the accessories tab (loading line, empty
// states, the worn and per-slot sections of tiles) and the food cards. Everything a view shows is
// decided here and rebuilt when the wardrobe, the food stock, the flags or the sign-in change; a
// view's actions come back as the operations below. Main thread.
class InventoryPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in with the inventory page")
    // "Tansy's Items".
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // "accessories", "food" or "nooks": which content shows.
    Q_PROPERTY(QString activeTab READ activeTab NOTIFY changed)
    // The sub-tabs of the row, by raw value; the row shows with two or more.
    Q_PROPERTY(QStringList visibleTabs READ visibleTabs NOTIFY changed)
    // The collection cards show above the grid (accessory parts enabled).
    Q_PROPERTY(bool showsCollection READ showsCollection NOTIFY changed)
    // The cards themselves.
    Q_PROPERTY(plumora::CollectionCardsModel* collection READ collection CONSTANT)
    // "emptyWardrobe", "loading", "grid" or "noneOwned".
    Q_PROPERTY(QString accessoriesContent READ accessoriesContent NOTIFY changed)
    Q_PROPERTY(QString noneOwnedSubtitle READ noneOwnedSubtitleText NOTIFY changed)
    Q_PROPERTY(
        QQmlListProperty<plumora::InventoryAccessorySectionItem> sections READ sectionList NOTIFY changed)
    Q_PROPERTY(QQmlListProperty<plumora::InventoryFoodCardItem> foodCards READ foodCardList NOTIFY changed)
    // The nooks tab shows its coming-soon card (nooks off) rather than the nooks list.
    Q_PROPERTY(bool nooksComingSoon READ nooksComingSoon NOTIFY changed)
    // The nooks tab: the active room, the scenes and the furniture editor.
    Q_PROPERTY(plumora::NookInventoryTabModel* nooks READ nooks CONSTANT)

public:
    struct Parts
    {
        MenuRoutingModel& menu;
        AccessoryWardrobe& wardrobe;
        InventoryFeeding& feeding;
        const AppSettingsModel& settings;
        const AccessModel& access;
        CompanionSceneModel& scene;
        UserStateModel& userState;
        CollectionCardsModel& collection;
        NookInventoryTabModel* nooks = nullptr;
    };

    // Every part outlives the model.
    explicit InventoryPageModel(const Parts& parts, QObject* parent = nullptr);

    QString title() const;
    QString activeTab() const;
    QStringList visibleTabs() const;
    bool showsCollection() const;
    CollectionCardsModel* collection() const { return &m_parts.collection; }
    NookInventoryTabModel* nooks() const { return m_parts.nooks; }
    QString accessoriesContent() const;
    QString noneOwnedSubtitleText() const;
    const QList<InventoryAccessorySectionItem*>& sections() const { return m_sections; }
    const QList<InventoryFoodCardItem*>& foodCards() const { return m_foodCards; }
    bool nooksComingSoon() const;
    QQmlListProperty<InventoryAccessorySectionItem> sectionList() { return {this, &m_sections}; }
    QQmlListProperty<InventoryFoodCardItem> foodCardList() { return {this, &m_foodCards}; }

    // "Accessories", "Food", "Nooks".
    Q_INVOKABLE QString tabTitle(const QString& tab) const;
    Q_INVOKABLE void selectTab(const QString& tab);
    // A tile's click: takes a worn accessory off, else puts it on in its selected colour.
    Q_INVOKABLE void toggleAccessory(const QString& packID, const QString& accessoryID);
    Q_INVOKABLE void selectVariation(const QString& variationID, const QString& accessoryID,
                                     const QString& packID);
    Q_INVOKABLE void feed(const QString& food);
    // A tile's drag started (true) or ended, dropped or not.
    Q_INVOKABLE void setAccessoryDragActive(bool active);

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    void rebuildSections();
    void rebuildFoodCards();
    InventoryAccessoryTile* makeTile(const CompanionAccessoryManifest& accessory, const CompanionPack& pack,
                                     const std::set<QString>& equipped, QObject* parent);

    Parts m_parts;
    // The process's accessory pictures, shared with the collection cards and the gifts' reveal.
    AccessoryThumbnailCache& m_thumbnails = AccessoryThumbnailCache::shared();
    QList<InventoryAccessorySectionItem*> m_sections;
    QList<InventoryFoodCardItem*> m_foodCards;
    // Parent of the current items, replaced whole on every rebuild.
    QObject* m_items = nullptr;
};

} // namespace plumora
