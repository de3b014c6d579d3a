#pragma once

#include "PlumoraApp/Menu/Pages/Inventory/InventoryPageItems.h"
#include "PlumoraApp/Shop/AccessoryThumbnailCache.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AccessoryWardrobe;
class Clock;
class CollectionSession;
class CompanionSceneModel;
class MenuSurfaceState;
struct PlumoraCollectionState;
class RewardGrantQueue;
class ShopStateModel;

// The collection section of the inventory page: one card per part accessory of the active pack
// that the user started or finished, in catalog order, with its parts and, while one part is
// missing, finishing it for tokens or asking a friend. The cards are rebuilt when the collection,
// the wardrobe or the pack change; the wallet alone only changes what the completion button
// allows. Main thread.
class CollectionCardsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in with the inventory page")
    Q_PROPERTY(QQmlListProperty<plumora::CollectionCardItem> cards READ cardList NOTIFY cardsChanged)
    // There is a card: without one the section is absent.
    Q_PROPERTY(bool present READ present NOTIFY cardsChanged)
    // The balance with the pending grants reaches the completion price.
    Q_PROPERTY(bool canAffordCompletion READ canAffordCompletion NOTIFY walletChanged)
    // "Complete it · 40".
    Q_PROPERTY(QString completionTitle READ completionTitle CONSTANT)
    Q_PROPERTY(QString completionTooltip READ completionTooltip NOTIFY walletChanged)

public:
    struct Parts
    {
        CompanionSceneModel& scene;
        AccessoryWardrobe& wardrobe;
        CollectionSession& collection;
        RewardGrantQueue& grants;
        const ShopStateModel& shop;
        MenuSurfaceState& surfaceState;
        const Clock& clock;
    };

    // Every part outlives the model.
    explicit CollectionCardsModel(const Parts& parts, QObject* parent = nullptr);

    const QList<CollectionCardItem*>& cards() const { return m_cards; }
    QQmlListProperty<CollectionCardItem> cardList() { return {this, &m_cards}; }
    bool present() const { return !m_cards.isEmpty(); }
    bool canAffordCompletion() const;
    QString completionTitle() const;
    QString completionTooltip() const;

    // Spends the price on the missing part of a card that offers it, when the wallet allows.
    Q_INVOKABLE void completeWithTokens(const QString& accessoryID);
    // Opens the accessory's ask-a-friend picker, or closes it when it is the one open.
    Q_INVOKABLE void toggleAskFriend(const QString& accessoryID);

Q_SIGNALS:
    void cardsChanged();
    void walletChanged();

private:
    void rebuild();
    CollectionCardItem* makeCard(const QString& accessoryID, const CompanionPack& pack,
                                 const PlumoraCollectionState& state, QObject* parent);

    Parts m_parts;
    // The process's accessory pictures, shared with the tiles and the gifts' reveal.
    AccessoryThumbnailCache& m_thumbnails = AccessoryThumbnailCache::shared();
    QList<CollectionCardItem*> m_cards;
    // Parent of the current cards, replaced whole on every rebuild.
    QObject* m_items = nullptr;
};

} // namespace plumora
