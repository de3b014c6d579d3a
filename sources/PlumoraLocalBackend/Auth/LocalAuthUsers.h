#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace plumora {

class LocalBackendStore;

// One account as the auth tables hold it.
struct LocalAuthUser
{
    QString id;           // lower-case UUID text
    QString email;        // lower case, as the service keeps it
    QString passwordHash; // empty for an account made by an identity provider
    QString provider = QStringLiteral("email");
    Json userMetadata = Json::object();
    Json appMetadata = Json::object();
    Json identities = Json::array();
    QDateTime confirmedAt; // invalid while the e-mail is unconfirmed
    QDateTime createdAt;
    QDateTime updatedAt;
    QDateTime lastSignInAt;

    // The e-mail is confirmed from `now` on.
    void confirm(const QDateTime& now);
    // The user as "/auth/v1/user" and the session answers carry it.
    Json record() const;
};

// The accounts table. Reads return what is stored; writes run in one store transaction each
// (joining the caller's). Main thread.
class LocalAuthUsers
{
public:
    explicit LocalAuthUsers(LocalBackendStore& store);

    std::optional<LocalAuthUser> byId(const QString& id) const;
    // Case-insensitive.
    std::optional<LocalAuthUser> byEmail(const QString& email) const;
    void insert(const LocalAuthUser& user);
    // Writes every column of the user with this id.
    void update(const LocalAuthUser& user);

    // A new account's record: its id, the provider's app metadata and its one identity.
    static LocalAuthUser fresh(const QString& email, const QString& provider, Json identityData,
                               const QDateTime& now);

private:
    std::optional<LocalAuthUser> one(const QString& where, const QString& value) const;

    LocalBackendStore& m_store;
};

} // namespace plumora
