#include "PlumoraLocalBackend/Rest/LocalFriendsRows.h"

#include "PlumoraLocalBackend/Rest/LocalRestError.h"

#include <QUuid>

namespace plumora::LocalFriendsRows {

void addTables(LocalRestService& rest)
{
    using Access = LocalTableRule::Access;
    const QStringList uuidColumns = {
        QStringLiteral("id"),          QStringLiteral("sender_id"),     QStringLiteral("recipient_id"),
        QStringLiteral("receiver_id"), QStringLiteral("friendship_id"), QStringLiteral("user_low"),
        QStringLiteral("user_high")};
    for (const QString& name : {requestsTable, friendshipsTable, messagesTable, giftsTable})
        rest.addTable({.name = name,
                       .access = Access::functionOnly,
                       .ownerColumn = QStringLiteral("id"),
                       .writable = false,
                       .uuidColumns = uuidColumns});
    rest.addTable({.name = accessoriesTable,
                   .access = Access::functionOnly,
                   .ownerColumn = QStringLiteral("user_id"),
                   .primaryKey = QStringLiteral("user_id"),
                   .writable = false,
                   .uuidColumns = {QStringLiteral("user_id")}});
}

QString requireCaller(const LocalCaller& caller, const QString& function)
{
    if (!caller.isSignedIn())
        throw LocalRestError::raised(function + QStringLiteral(": notAuthenticated"));
    return caller.userId.toLower();
}

QString requireUuid(const Json& arguments, const char* key)
{
    const QString value = text(arguments, key);
    const QUuid id(value);
    if (id.isNull())
        throw LocalRestError::invalidUuid(value);
    return id.toString(QUuid::WithoutBraces);
}

QString text(const Json& row, const char* key)
{
    const Json value = row.is_object() ? row.value(key, Json()) : Json();
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

std::optional<QDateTime> time(const Json& row, const char* key)
{
    const QString value = text(row, key);
    if (value.isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    // A time written without a zone is UTC.
    if (parsed.timeSpec() == Qt::LocalTime)
        parsed.setTimeSpec(Qt::UTC);
    return parsed.toUTC();
}

QString timeText(const QDateTime& time)
{
    return LocalRestService::timestampText(time);
}

QString otherParty(const Json& friendship, const QString& userId)
{
    const QString low = text(friendship, "user_low");
    return low == userId ? text(friendship, "user_high") : low;
}

Json requireFriendship(LocalRestService& rest, const QString& id, const QString& userId)
{
    const std::optional<Json> friendship = rest.row(friendshipsTable, id);
    if (!friendship || friendship->value("removed", false) ||
        (text(*friendship, "user_low") != userId && text(*friendship, "user_high") != userId))
        throw LocalRestError::raised(QStringLiteral("friendship not found for this user"));
    return *friendship;
}

bool isFriendshipParty(LocalRestService& rest, const QString& id, const QString& userId)
{
    const QUuid parsed(id);
    if (parsed.isNull() || id != parsed.toString(QUuid::WithoutBraces) || userId.isEmpty())
        return false;
    const std::optional<Json> friendship = rest.row(friendshipsTable, id);
    const QString user = userId.toLower();
    return friendship && !friendship->value("removed", false) &&
           (text(*friendship, "user_low") == user || text(*friendship, "user_high") == user);
}

std::optional<Json> friendshipBetween(LocalRestService& rest, const QString& first, const QString& second)
{
    const QString low = std::min(first, second);
    const QString high = std::max(first, second);
    for (const Json& row : rest.rowsWhere(friendshipsTable, QStringLiteral("user_low"), low.toStdString()))
        if (text(row, "user_high") == high && !row.value("removed", false))
            return std::optional<Json>(row);
    return std::nullopt;
}

QString displayName(LocalRestService& rest, const QString& userId)
{
    if (const std::optional<Json> profile = rest.row(QStringLiteral("profiles"), userId)) {
        const QString name = text(*profile, "display_name").trimmed();
        if (!name.isEmpty())
            return name;
    }
    if (const std::optional<Json> identity = rest.row(identitiesTable, userId)) {
        const QString name = text(*identity, "display_name").trimmed();
        if (!name.isEmpty())
            return name;
        const QString username = text(*identity, "plumora_username");
        if (!username.isEmpty())
            return username;
    }
    return QStringLiteral("Friend");
}

void addOtherUser(LocalRestService& rest, Json& row, const QString& userId)
{
    const std::optional<Json> identity = rest.row(identitiesTable, userId);
    row["other_user_id"] = userId;
    row["other_username"] = identity ? identity->value("plumora_username", Json()) : Json();
    row["other_discriminator"] = identity ? identity->value("plumora_discriminator", Json()) : Json();
    row["other_display_name"] = displayName(rest, userId);
}

} // namespace plumora::LocalFriendsRows
