#include "PlumoraLocalBackend/Functions/LocalRewardGrantStore.h"
#include "PlumoraLocalBackend/Rest/LocalFriendsRows.h"
#include "PlumoraLocalBackend/Rest/LocalFriendsRpcs.h"
#include "PlumoraLocalBackend/Rest/LocalRestError.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <array>

namespace plumora {

namespace {

using namespace LocalFriendsRows;

const QString accountStateTable = QStringLiteral("user_account_v1_state");
const std::array<const char*, 6> giftFoods = {"apple", "cookie", "fish", "cake", "carrot", "starCandy"};

// A companion, accessory or variation ID: a name among the loaded packs, never a path.
bool isCatalogID(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^[A-Za-z0-9][A-Za-z0-9_.-]{0,63}$)"));
    return form.match(text).hasMatch() && !text.contains(QLatin1String(".."));
}

QString requireCatalogID(const Json& arguments, const char* key)
{
    const QString value = text(arguments, key);
    if (!isCatalogID(value))
        throw LocalRestError::raised(QString::fromLatin1(key) + QStringLiteral(" must be a catalog id"));
    return value;
}

std::optional<QString> optionalCatalogID(const Json& arguments, const char* key)
{
    if (arguments.value(key, Json()).is_null())
        return std::nullopt;
    return requireCatalogID(arguments, key);
}

const char* tierForStreak(qint64 streak)
{
    if (streak >= 7)
        return "full_meal";
    return streak >= 3 ? "light_meal" : "snack";
}

// The streak after a gift today: kept on the same day, one more the day after, else a new one.
qint64 nextStreak(const Json& friendship, const QDate& today)
{
    const qint64 streak = friendship.value("gift_streak", Json(0)).get<qint64>();
    const QDate last = QDate::fromString(text(friendship, "last_gift_date"), Qt::ISODate);
    if (last == today)
        return std::max<qint64>(streak, 1);
    return last.isValid() && last.addDays(1) == today ? streak + 1 : 1;
}

Json giftRow(LocalRestService& rest, const Json& gift)
{
    Json row = Json::object();
    row["gift_id"] = gift["id"];
    row["friendship_id"] = gift.value("friendship_id", Json());
    row["sender_id"] = gift["sender_id"];
    row["receiver_id"] = gift["receiver_id"];
    row["sender_display_name"] = displayName(rest, text(gift, "sender_id"));
    for (const char* key : {"sender_companion_id", "sender_companion_name", "consumable_tier", "reward_food",
                            "sent_at", "accepted_at", "inventory_granted_at", "revealed_at"})
        row[key] = gift.value(key, Json());
    return row;
}

Json actionRow(LocalRestService& rest, const Json& gift, bool granted)
{
    Json row = giftRow(rest, gift);
    row["inventory_granted"] = granted;
    row["reward_outcome"] = gift.value("reward_outcome", Json());
    row["reward_tokens"] = gift.value("reward_tokens", Json());
    return row;
}

Json requireReceivedGift(LocalRestService& rest, const Json& arguments, const QString& userId)
{
    const std::optional<Json> gift = rest.row(giftsTable, requireUuid(arguments, "gift"));
    if (!gift || text(*gift, "receiver_id") != userId)
        throw LocalRestError::raised(QStringLiteral("gift not found for this user"));
    return *gift;
}

Json recordGiftRpc(LocalRestService& rest, Clock& clock, const LocalCaller& caller, const Json& arguments)
{
    const QString userId = requireCaller(caller, QStringLiteral("record_gift_sent"));
    Json friendship = requireFriendship(rest, requireUuid(arguments, "friendship"), userId);
    const QString companionID = requireCatalogID(arguments, "sender_companion_id");
    const QString companionName = text(arguments, "sender_companion_name");
    const QDateTime now = clock.now();
    const QDate today = now.toUTC().date();
    const std::string sender = userId.toStdString();

    Json cooldowns = friendship.value("gift_cooldown_until", Json::object());
    Json lastDays = friendship.value("last_gift_day", Json::object());
    Json row = Json::object();
    const std::optional<QDateTime> running = time(cooldowns, sender.c_str());
    if (running && *running > now) {
        row["gift_streak"] = friendship.value("gift_streak", Json(0));
        row["gift_sent_today"] = text(lastDays, sender.c_str()) == today.toString(Qt::ISODate);
        row["gift_cooldown_until"] = timeText(*running);
        row["gift_recorded"] = false;
        return Json::array({row});
    }

    const qint64 streak = nextStreak(friendship, today);
    const QUuid id = QUuid::createUuid();
    Json gift = Json::object();
    gift["id"] = id.toString(QUuid::WithoutBraces);
    gift["friendship_id"] = friendship["id"];
    gift["sender_id"] = userId;
    gift["receiver_id"] = otherParty(friendship, userId);
    gift["sender_companion_id"] = companionID;
    gift["sender_companion_name"] = companionName;
    gift["consumable_tier"] = tierForStreak(streak);
    gift["reward_food"] = giftFoods[std::size_t(id.data1 % giftFoods.size())];
    gift["sent_at"] = timeText(now);
    gift = rest.putRow(giftsTable, gift);

    const QString cooldownEnd =
        timeText(now.addSecs(std::chrono::seconds(LocalFriendsRules::giftCooldown).count()));
    cooldowns[sender] = cooldownEnd;
    lastDays[sender] = today.toString(Qt::ISODate);
    friendship["gift_cooldown_until"] = cooldowns;
    friendship["last_gift_day"] = lastDays;
    friendship["last_gift_date"] = today.toString(Qt::ISODate);
    friendship["gift_streak"] = streak;
    rest.putRow(friendshipsTable, friendship);

    row["gift_streak"] = streak;
    row["gift_sent_today"] = true;
    row["gift_cooldown_until"] = cooldownEnd;
    row["gift_recorded"] = true;
    row["gift_id"] = gift["id"];
    row["consumable_tier"] = gift["consumable_tier"];
    row["reward_food"] = gift["reward_food"];
    row["sent_at"] = gift["sent_at"];
    return Json::array({row});
}

Json listGiftsRpc(LocalRestService& rest, const LocalCaller& caller)
{
    const QString userId = requireCaller(caller, QStringLiteral("list_pending_friend_gifts"));
    std::vector<Json> gifts = rest.rowsWhere(giftsTable, QStringLiteral("receiver_id"), userId.toStdString());
    std::stable_sort(gifts.begin(), gifts.end(), [](const Json& left, const Json& right) {
        return time(left, "sent_at") < time(right, "sent_at");
    });
    Json answer = Json::array();
    for (const Json& gift : gifts)
        if (gift.value("revealed_at", Json()).is_null())
            answer.push_back(giftRow(rest, gift));
    return answer;
}

Json acceptGiftRpc(LocalRestService& rest, Clock& clock, const LocalCaller& caller, const Json& arguments)
{
    const QString userId = requireCaller(caller, QStringLiteral("accept_friend_gift"));
    Json gift = requireReceivedGift(rest, arguments, userId);
    if (gift.value("accepted_at", Json()).is_null()) {
        gift["accepted_at"] = timeText(clock.now());
        gift = rest.putRow(giftsTable, gift);
    }
    return Json::array({actionRow(rest, gift, false)});
}

// Adds one of `food` to the user's synced inventory (the account's ledger, a flat list of food
// and count), stamped `now` so that the next sync takes the server's row over its older own;
// false when the account has no synced state yet to add it to.
bool grantFood(LocalRestService& rest, const QString& userId, const QString& food, const QString& now)
{
    std::vector<Json> rows =
        rest.rowsWhere(accountStateTable, QStringLiteral("user_id"), userId.toStdString());
    if (rows.empty() || !rows.front().value("inventory_ledger", Json()).is_object())
        return false;
    Json account = rows.front();
    Json counts = account["inventory_ledger"].value("foodCounts", Json::array());
    if (!counts.is_array())
        return false;
    bool found = false;
    for (std::size_t index = 0; index + 1 < counts.size(); index += 2) {
        if (counts[index] == Json(food.toStdString()) && counts[index + 1].is_number_integer()) {
            counts[index + 1] = counts[index + 1].get<qint64>() + 1;
            found = true;
        }
    }
    if (!found) {
        counts.push_back(food.toStdString());
        counts.push_back(1);
    }
    account["inventory_ledger"]["foodCounts"] = counts;
    account["updated_at"] = now;
    rest.putRow(accountStateTable, account);
    return true;
}

// The token shop's items of an accessory won become the user's own, as a purchase would: of the
// winning companion or of any, uncoloured or in the colour won. A shop that sells nothing (or
// an install without one) grants nothing.
void grantShopItems(LocalRestService& rest, const QString& userId, const std::optional<QString>& companion,
                    const QString& accessory, const std::optional<QString>& variation)
{
    for (const Json& item : rest.rowsWhere(QStringLiteral("shop_items"), QStringLiteral("accessory_id"),
                                           Json(accessory.toStdString()))) {
        const QString itemCompanion = text(item, "companion_id");
        const Json itemVariation = item.value("variation_id", Json());
        if (text(item, "category") != u"accessory" ||
            (itemCompanion != u"universal" && itemCompanion != companion.value_or(QString())) ||
            (!itemVariation.is_null() && (!variation || text(item, "variation_id") != *variation)))
            continue;
        rest.putRow(QStringLiteral("user_shop_items"),
                    Json{{"user_id", userId.toStdString()}, {"item_id", text(item, "id").toStdString()}});
    }
}

// What opening yields, decided once per gift: the named accessory the first time the user wins
// it, tokens for one already won, nothing when none is named.
void decideReward(LocalRestService& rest, LocalBackendStore& store, Clock& clock, const QString& userId,
                  Json& gift, const std::optional<QString>& companion,
                  const std::optional<QString>& accessory, const std::optional<QString>& variation)
{
    if (!accessory) {
        gift["reward_outcome"] = "none";
        gift["reward_tokens"] = 0;
        return;
    }
    Json owned = rest.row(accessoriesTable, userId).value_or(Json{{"user_id", userId.toStdString()}});
    Json ids = owned.value("accessory_ids", Json::array());
    if (std::find(ids.begin(), ids.end(), Json(accessory->toStdString())) == ids.end()) {
        ids.push_back(accessory->toStdString());
        owned["accessory_ids"] = ids;
        rest.putRow(accessoriesTable, owned);
        grantShopItems(rest, userId, companion, *accessory, variation);
        gift["reward_outcome"] = "accessory";
        gift["reward_tokens"] = 0;
        return;
    }
    LocalRewardGrantStore wallet(store);
    wallet.apply(
        userId,
        {{QStringLiteral("friend-gift:") + text(gift, "id"), LocalFriendsRules::duplicateAccessoryTokens}},
        clock.now());
    gift["reward_outcome"] = "duplicate_tokens";
    gift["reward_tokens"] = LocalFriendsRules::duplicateAccessoryTokens;
}

Json openGiftRpc(LocalRestService& rest, LocalBackendStore& store, Clock& clock, const LocalCaller& caller,
                 const Json& arguments)
{
    const QString userId = requireCaller(caller, QStringLiteral("open_friend_gift"));
    Json gift = requireReceivedGift(rest, arguments, userId);
    const std::optional<QString> companion = optionalCatalogID(arguments, "companion");
    const std::optional<QString> accessory = optionalCatalogID(arguments, "accessory");
    const std::optional<QString> variation = optionalCatalogID(arguments, "variation");
    const QString now = timeText(clock.now());
    if (gift.value("accepted_at", Json()).is_null())
        gift["accepted_at"] = now;
    bool granted = false;
    if (gift.value("inventory_granted_at", Json()).is_null() &&
        grantFood(rest, userId, text(gift, "reward_food"), now)) {
        gift["inventory_granted_at"] = now;
        granted = true;
    }
    if (gift.value("reward_outcome", Json()).is_null())
        decideReward(rest, store, clock, userId, gift, companion, accessory, variation);
    if (companion)
        gift["opened_by_companion_id"] = *companion;
    gift = rest.putRow(giftsTable, gift);
    return Json::array({actionRow(rest, gift, granted)});
}

Json revealGiftRpc(LocalRestService& rest, Clock& clock, const LocalCaller& caller, const Json& arguments)
{
    const QString userId = requireCaller(caller, QStringLiteral("mark_friend_gift_revealed"));
    Json gift = requireReceivedGift(rest, arguments, userId);
    if (gift.value("revealed_at", Json()).is_null()) {
        gift["revealed_at"] = timeText(clock.now());
        gift = rest.putRow(giftsTable, gift);
    }
    return gift["revealed_at"];
}

} // namespace

void installLocalFriendGiftRpcs(LocalRestService& rest, LocalBackendStore& store, Clock& clock)
{
    rest.addRpc(QStringLiteral("record_gift_sent"),
                [&rest, &clock](const LocalCaller& caller, const Json& arguments) {
                    return recordGiftRpc(rest, clock, caller, arguments);
                });
    rest.addRpc(
        QStringLiteral("list_pending_friend_gifts"),
        [&rest](const LocalCaller& caller, const Json&) { return listGiftsRpc(rest, caller); },
        LocalRpcKind::readsOnly);
    rest.addRpc(QStringLiteral("accept_friend_gift"),
                [&rest, &clock](const LocalCaller& caller, const Json& arguments) {
                    return acceptGiftRpc(rest, clock, caller, arguments);
                });
    rest.addRpc(QStringLiteral("open_friend_gift"),
                [&rest, &store, &clock](const LocalCaller& caller, const Json& arguments) {
                    return openGiftRpc(rest, store, clock, caller, arguments);
                });
    rest.addRpc(QStringLiteral("mark_friend_gift_revealed"),
                [&rest, &clock](const LocalCaller& caller, const Json& arguments) {
                    return revealGiftRpc(rest, clock, caller, arguments);
                });
}

} // namespace plumora
