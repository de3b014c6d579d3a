#include "PlumoraLocalBackend/Auth/LocalAuthUsers.h"

#include "PlumoraLocalBackend/Auth/LocalAuthSql.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"

#include <QUuid>

namespace plumora {

namespace {

const QString userColumns = QStringLiteral(
    "id, email, password_hash, provider, user_metadata, app_metadata, identities, confirmed_at, created_at, "
    "updated_at, last_sign_in_at");

QVariant optionalTime(const QDateTime& time)
{
    return time.isValid() ? QVariant(LocalAuthSql::timeText(time)) : QVariant(QMetaType(QMetaType::QString));
}

QString jsonText(const Json& value)
{
    return QString::fromStdString(value.dump());
}

Json storedJson(const QVariant& text, Json fallback)
{
    try {
        return parseJson(text.toString().toUtf8());
    } catch (const std::exception&) {
        return fallback;
    }
}

} // namespace

void LocalAuthUser::confirm(const QDateTime& now)
{
    confirmedAt = now;
    for (Json& identity : identities)
        if (identity.is_object() && identity.contains("identity_data") &&
            identity["identity_data"].is_object())
            identity["identity_data"]["email_verified"] = true;
}

Json LocalAuthUser::record() const
{
    using LocalAuthSql::timeText;
    Json json = Json::object();
    json["id"] = id;
    json["aud"] = "authenticated";
    json["role"] = "authenticated";
    json["email"] = email;
    if (confirmedAt.isValid()) {
        json["email_confirmed_at"] = timeText(confirmedAt);
        json["confirmed_at"] = timeText(confirmedAt);
    }
    json["phone"] = "";
    if (lastSignInAt.isValid())
        json["last_sign_in_at"] = timeText(lastSignInAt);
    json["app_metadata"] = appMetadata;
    json["user_metadata"] = userMetadata;
    json["identities"] = identities;
    json["created_at"] = timeText(createdAt);
    json["updated_at"] = timeText(updatedAt);
    json["is_anonymous"] = false;
    return json;
}

LocalAuthUsers::LocalAuthUsers(LocalBackendStore& store) : m_store(store) {}

std::optional<LocalAuthUser> LocalAuthUsers::byId(const QString& id) const
{
    return one(QStringLiteral("id = ?"), id);
}

std::optional<LocalAuthUser> LocalAuthUsers::byEmail(const QString& email) const
{
    return one(QStringLiteral("email = ? COLLATE NOCASE"), email.trimmed());
}

std::optional<LocalAuthUser> LocalAuthUsers::one(const QString& where, const QString& value) const
{
    LocalStoreStatement query = LocalAuthSql::run(
        m_store, QStringLiteral("SELECT %1 FROM auth_users WHERE %2").arg(userColumns, where), {value},
        "read a user");
    if (!query.next())
        return std::nullopt;
    LocalAuthUser user;
    user.id = query.value(0).toString();
    user.email = query.value(1).toString();
    user.passwordHash = query.value(2).toString();
    user.provider = query.value(3).toString();
    user.userMetadata = storedJson(query.value(4), Json::object());
    user.appMetadata = storedJson(query.value(5), Json::object());
    user.identities = storedJson(query.value(6), Json::array());
    user.confirmedAt = LocalAuthSql::timeFrom(query.value(7));
    user.createdAt = LocalAuthSql::timeFrom(query.value(8));
    user.updatedAt = LocalAuthSql::timeFrom(query.value(9));
    user.lastSignInAt = LocalAuthSql::timeFrom(query.value(10));
    return user;
}

void LocalAuthUsers::insert(const LocalAuthUser& user)
{
    m_store.write([&] {
        LocalAuthSql::run(
            m_store,
            QStringLiteral("INSERT INTO auth_users (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(userColumns),
            {user.id, user.email,
             user.passwordHash.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                         : QVariant(user.passwordHash),
             user.provider, jsonText(user.userMetadata), jsonText(user.appMetadata),
             jsonText(user.identities), optionalTime(user.confirmedAt),
             LocalAuthSql::timeText(user.createdAt), LocalAuthSql::timeText(user.updatedAt),
             optionalTime(user.lastSignInAt)},
            "add a user");
    });
}

void LocalAuthUsers::update(const LocalAuthUser& user)
{
    m_store.write([&] {
        LocalAuthSql::run(
            m_store,
            QStringLiteral(
                "UPDATE auth_users SET email = ?, password_hash = ?, provider = ?, user_metadata = ?, "
                "app_metadata = ?, identities = ?, confirmed_at = ?, updated_at = ?, "
                "last_sign_in_at = ? WHERE id = ?"),
            {user.email,
             user.passwordHash.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                         : QVariant(user.passwordHash),
             user.provider, jsonText(user.userMetadata), jsonText(user.appMetadata),
             jsonText(user.identities), optionalTime(user.confirmedAt),
             LocalAuthSql::timeText(user.updatedAt), optionalTime(user.lastSignInAt), user.id},
            "update a user");
    });
}

LocalAuthUser LocalAuthUsers::fresh(const QString& email, const QString& provider, Json identityData,
                                    const QDateTime& now)
{
    LocalAuthUser user;
    user.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    user.email = email.trimmed().toLower();
    user.provider = provider;
    user.appMetadata["provider"] = provider;
    user.appMetadata["providers"] = Json::array({provider});
    if (!identityData.is_object())
        identityData = Json::object();
    if (!identityData.contains("sub"))
        identityData["sub"] = user.id;
    identityData["email"] = user.email;
    Json identity = Json::object();
    identity["identity_id"] = QUuid::createUuid().toString(QUuid::WithoutBraces);
    identity["id"] = identityData["sub"];
    identity["user_id"] = user.id;
    identity["identity_data"] = std::move(identityData);
    identity["provider"] = provider;
    identity["email"] = user.email;
    identity["created_at"] = LocalAuthSql::timeText(now);
    identity["updated_at"] = LocalAuthSql::timeText(now);
    user.identities = Json::array({std::move(identity)});
    user.createdAt = now;
    user.updatedAt = now;
    return user;
}

} // namespace plumora
