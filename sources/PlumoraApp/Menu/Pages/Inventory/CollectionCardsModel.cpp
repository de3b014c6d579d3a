#include "PlumoraApp/Menu/Pages/Inventory/CollectionCardsModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/Pages/Inventory/CollectionCardValues.h"
#include "PlumoraApp/Rewards/CollectionSession.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Shop/AccessoryWardrobe.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCore/Models/PlumoraCollectionState.h"
#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"

#include <QTimeZone>

#include <algorithm>

namespace plumora {

CollectionCardsModel::CollectionCardsModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    // The wardrobe also follows the selected pack and the signed-in user.
    connect(&m_parts.wardrobe, &AccessoryWardrobe::wardrobeChanged, this, &CollectionCardsModel::rebuild);
    connect(&m_parts.collection, &CollectionSession::stateByUserKeyChanged, this,
            &CollectionCardsModel::rebuild);
    connect(&m_parts.shop, &ShopStateModel::tokenBalanceChanged, this, &CollectionCardsModel::walletChanged);
    connect(&m_parts.grants, &RewardGrantQueue::ledgersChanged, this, &CollectionCardsModel::walletChanged);
    rebuild();
}

bool CollectionCardsModel::canAffordCompletion() const
{
    return CollectionCardValues::canAffordCompletion(m_parts.shop.tokenBalance(),
                                                     m_parts.grants.pendingTokenDeltaForViews());
}

QString CollectionCardsModel::completionTitle() const
{
    return QStringLiteral("Complete it · %1").arg(CollectionCardValues::completionPrice);
}

QString CollectionCardsModel::completionTooltip() const
{
    if (!canAffordCompletion())
        return QStringLiteral("Not enough tokens yet");
    return QStringLiteral("Complete with %1 tokens").arg(CollectionCardValues::completionPrice);
}

void CollectionCardsModel::completeWithTokens(const QString& accessoryID)
{
    // The view may be a rebuild behind: only a card that offers the completion now spends.
    const bool offered = std::any_of(m_cards.begin(), m_cards.end(), [&](const CollectionCardItem* card) {
        return card->accessoryID == accessoryID && card->offersCompletion;
    });
    if (!offered || !canAffordCompletion())
        return;
    const QString today =
        PlumoraMissionLedgerState::localDayKey(m_parts.clock.now(), QTimeZone::systemTimeZone());
    m_parts.grants.enqueuePartPurchaseSpend(accessoryID, CollectionCardValues::completionPrice, today);
}

void CollectionCardsModel::toggleAskFriend(const QString& accessoryID)
{
    const bool open = m_parts.surfaceState.askFriendPickerAccessoryID() == accessoryID;
    m_parts.surfaceState.setAskFriendPickerAccessoryID(open ? std::nullopt : std::optional(accessoryID));
}

void CollectionCardsModel::rebuild()
{
    QObject* previous = m_items;
    m_items = new QObject(this);
    m_cards.clear();
    if (const CompanionPack* pack = m_parts.scene.selectedPack()) {
        const PlumoraCollectionState state = m_parts.collection.activeState();
        // Every part accessory of the pack, started or not: a friend can be asked for any that is
        // not finished, from the first day.
        for (const QString& id : PlumoraCollectionCatalog::partAccessoryIDs(pack->id()))
            m_cards.append(makeCard(id, *pack, state, m_items));
    }
    Q_EMIT cardsChanged();
    // The views still hold the old cards until they take the new list.
    if (previous)
        previous->deleteLater();
}

CollectionCardItem* CollectionCardsModel::makeCard(const QString& accessoryID, const CompanionPack& pack,
                                                   const PlumoraCollectionState& state, QObject* parent)
{
    auto* card = new CollectionCardItem(parent);
    card->accessoryID = accessoryID;
    card->total = int(PlumoraCollectionCatalog::partsRequired(accessoryID));
    card->collected = CollectionCardValues::partsCollected(accessoryID, card->total, state.partsByAccessoryID,
                                                           state.completedAccessoryIDs);
    card->completed = state.completedAccessoryIDs.contains(accessoryID);
    card->offersCompletion = CollectionCardValues::offersCompletion(card->collected, card->total);
    card->showsShareChip =
        card->completed &&
        m_parts.wardrobe.accessoryStateSnapshot(pack.id()).equippedAccessoryIDs.contains(accessoryID);

    const auto catalog = m_parts.wardrobe.activeAccessoryCatalog();
    const CompanionAccessoryManifest* manifest = nullptr;
    if (catalog) {
        const auto found =
            std::find_if(catalog->accessories.begin(), catalog->accessories.end(),
                         [&](const CompanionAccessoryManifest& each) { return each.id == accessoryID; });
        if (found != catalog->accessories.end())
            manifest = &*found;
    }
    card->displayName = manifest ? manifest->displayName : accessoryID;
    if (manifest) {
        // The wardrobe falls back to the first colour itself.
        if (const auto variation = m_parts.wardrobe.selectedAccessoryVariation(manifest->id, pack.id()))
            card->thumbnail = DeferredThumbnail([this, pack, accessoryID, variationID = variation->id] {
                return m_thumbnails.thumbnail(pack, accessoryID, variationID).value_or(QImage());
            });
    }
    return card;
}

} // namespace plumora
