#include "PlumoraLocalBackend/Rest/LocalCatalogRpcs.h"

namespace plumora {

namespace {

QString identityDisplayName(LocalRestService& rest, const LocalCaller& caller)
{
    const Json metadata =
        caller.claims.is_object() ? caller.claims.value("user_metadata", Json::object()) : Json();
    if (metadata.is_object() && metadata.value("display_name", Json()).is_string())
        return QString::fromStdString(metadata["display_name"].get<std::string>());
    if (const std::optional<Json> profile = rest.row(QStringLiteral("profiles"), caller.userId))
        if (profile->value("display_name", Json()).is_string())
            return QString::fromStdString((*profile)["display_name"].get<std::string>());
    return {};
}

// Lower case, letters, digits and underscores only; "friend" when nothing is left.
QString identityUsername(const QString& displayName)
{
    QString name;
    for (const QChar c : displayName.toLower())
        if (c.isLetterOrNumber() || c == u'_')
            name += c;
    return name.isEmpty() ? QStringLiteral("friend") : name.left(32);
}

Json identityAnswer(const Json& row)
{
    Json answer = Json::object();
    answer["plumora_username"] = row.value("plumora_username", Json());
    answer["plumora_discriminator"] = row.value("plumora_discriminator", Json());
    return Json::array({answer});
}

} // namespace

LocalRpc localEnsureIdentityRpc(LocalRestService& rest)
{
    return [&rest](const LocalCaller& caller, const Json&) -> Json {
        if (!caller.isSignedIn())
            return Json::array();
        const QString table = QStringLiteral("plumora_identities");
        if (const std::optional<Json> assigned = rest.row(table, caller.userId))
            return identityAnswer(*assigned);
        const QString username = identityUsername(identityDisplayName(rest, caller));
        const std::size_t taken =
            rest.rowsWhere(table, QStringLiteral("plumora_username"), username.toStdString()).size();
        Json row = Json::object();
        row["user_id"] = caller.userId;
        row["plumora_username"] = username;
        row["plumora_discriminator"] = 1001 + int(taken);
        return identityAnswer(rest.putRow(table, row));
    };
}

} // namespace plumora
