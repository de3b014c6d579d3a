#include "PlumoraAppSupport/TextValues.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/SupabaseProfileMapping.h"
#include "PlumoraServices/Backend/SupabaseProfileService.h"

#include <QUuid>

namespace plumora {

namespace {

const Json& objectAt(const Json& object, const char* key)
{
    static const Json none = Json::object();
    if (!object.is_object())
        return none;
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? *found : none;
}

const Json& identitiesOf(const Json& user)
{
    static const Json none = Json::array();
    const auto found = user.is_object() ? user.find("identities") : user.end();
    return user.is_object() && found != user.end() && found->is_array() ? *found : none;
}

// The backend writes microseconds; Qt reads the fraction to the millisecond.
std::optional<QDateTime> creationTime(const Json& user)
{
    const auto text = SupabaseProfileMapping::stringMember(user, "created_at");
    if (!text)
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toUTC();
}

std::optional<QUrl> httpsAddress(const QString& candidate)
{
    const QUrl url(candidate, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.scheme().toLower() != QLatin1String("https"))
        return std::nullopt;
    return url;
}

} // namespace

std::optional<QUrl> SupabaseProfileService::avatarPublicURL(const QString& objectPath) const
{
    if (!m_client)
        return std::nullopt;
    const QUrl url = m_client->publicObjectUrl(QString::fromLatin1(avatarBucket), objectPath);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

PlumoraUserProfile SupabaseProfileService::profile(const Json& user, bool authenticated) const
{
    using namespace SupabaseProfileMapping;
    const Json& metadata = objectAt(user, "user_metadata");
    const Json& identities = identitiesOf(user);

    PlumoraUserProfile profile;
    if (const auto id = stringMember(user, "id")) {
        const QUuid uuid(*id);
        profile.id = uuid.isNull() ? *id : uuid.toString(QUuid::WithoutBraces).toUpper();
    }
    profile.email = visibleEmail(stringMember(user, "email"));

    if (auto name = firstText(metadata, displayNameKeys)) {
        profile.displayName = *name;
    } else if (const QStringList pieces =
                   profile.email ? profile.email->split(u'@', Qt::SkipEmptyParts) : QStringList();
               !pieces.isEmpty()) {
        profile.displayName = capitalizedWords(pieces.first());
    } else if (auto identityName = metadataString(identities, displayNameKeys)) {
        profile.displayName = *identityName;
    } else {
        profile.displayName = QStringLiteral("Friend");
    }

    const auto avatarPath = stringMember(metadata, "avatar_path");
    if (avatarPath && !avatarPath->trimmed().isEmpty() && m_client) {
        if (const auto address = avatarPublicURL(avatarPath->trimmed())) {
            const auto version = stringMember(metadata, "avatar_version");
            profile.avatarURL = appendAvatarVersion(
                version && !version->trimmed().isEmpty() ? std::optional(version->trimmed()) : std::nullopt,
                *address);
        }
    } else {
        auto candidate = firstText(metadata, avatarURLKeys);
        if (!candidate)
            candidate = metadataString(identities, avatarURLKeys);
        if (candidate)
            profile.avatarURL = httpsAddress(*candidate);
    }

    profile.registeredAt = creationTime(user);
    profile.isAuthenticated = authenticated;
    profile.setAuthProviders(resolvedAuthProviderID(user), linkedAuthProviderIDs(user));
    profile.appAccessGateRecord = appAccessGateRecord(metadata);
    const auto repair = metadata.find("plumora_app_access_repair_required");
    profile.appAccessGateRepairRequired =
        repair != metadata.end() && repair->is_boolean() && repair->get<bool>();
    const auto onboarded = metadata.find(onboardingCompletedMetadataKey);
    profile.onboardingCompleted =
        onboarded != metadata.end() && onboarded->is_boolean() && onboarded->get<bool>();
    return profile;
}

} // namespace plumora
