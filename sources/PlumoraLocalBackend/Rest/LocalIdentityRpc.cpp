#include "PlumoraLocalBackend/Rest/LocalCatalogRpcs.h"

#include <optional>
#include <set>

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

constexpr int identityNameMinimum = 3;
constexpr int identityNameMaximum = 20;
constexpr int identityDiscriminatorMaximum = 9999;
constexpr int identityFirstDiscriminator = 1001;

bool identityNameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.';
}

// A name a friend can type: accents folded away, then only a-z, 0-9, "_", "-" and ".", a letter
// first, 3 to 20 characters; "friend" when too little is left.
QString identityUsername(const QString& displayName)
{
    QString name;
    for (const QChar c : displayName.normalized(QString::NormalizationForm_KD).toLower()) {
        if (!identityNameCharacter(c) || (name.isEmpty() && !(c >= u'a' && c <= u'z')))
            continue;
        name += c;
    }
    name.truncate(identityNameMaximum);
    return name.size() < identityNameMinimum ? QStringLiteral("friend") : name;
}

// The first discriminator no holder of `username` has, from 1001 up and then from 0; none when
// all ten thousand are taken.
std::optional<int> identityFreeDiscriminator(LocalRestService& rest, const QString& table,
                                             const QString& username)
{
    std::set<int> taken;
    for (const Json& row : rest.rowsWhere(table, QStringLiteral("plumora_username"), username.toStdString()))
        if (row.value("plumora_discriminator", Json()).is_number_integer())
            taken.insert(row["plumora_discriminator"].get<int>());
    for (int step = 0; step <= identityDiscriminatorMaximum; ++step) {
        const int candidate = (identityFirstDiscriminator + step) % (identityDiscriminatorMaximum + 1);
        if (!taken.contains(candidate))
            return candidate;
    }
    return std::nullopt;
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
        // The display name is kept beside the ID, for the friends who find the user by it.
        const QString displayName = identityDisplayName(rest, caller);
        if (std::optional<Json> assigned = rest.row(table, caller.userId)) {
            if (!displayName.isEmpty() && assigned->value("display_name", Json()) != Json(displayName)) {
                (*assigned)["display_name"] = displayName;
                assigned = rest.putRow(table, *assigned);
            }
            return identityAnswer(*assigned);
        }
        // A name whose every number is held gets a numbered variant ("ada_2", "ada_3", ...).
        const QString base = identityUsername(displayName);
        QString username = base;
        std::optional<int> discriminator = identityFreeDiscriminator(rest, table, username);
        for (int variant = 2; !discriminator; ++variant) {
            const QString suffix = QStringLiteral("_%1").arg(variant);
            username = base.left(identityNameMaximum - int(suffix.size())) + suffix;
            discriminator = identityFreeDiscriminator(rest, table, username);
        }
        Json row = Json::object();
        row["user_id"] = caller.userId;
        row["plumora_username"] = username;
        row["plumora_discriminator"] = *discriminator;
        if (!displayName.isEmpty())
            row["display_name"] = displayName;
        return identityAnswer(rest.putRow(table, row));
    };
}

} // namespace plumora
