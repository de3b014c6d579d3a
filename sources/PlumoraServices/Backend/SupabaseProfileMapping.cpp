#include "PlumoraServices/Backend/SupabaseProfileMapping.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QUrlQuery>

namespace plumora::SupabaseProfileMapping {

namespace {

std::optional<QString> trimmedMember(const Json& object, const char* key)
{
    const auto text = stringMember(object, key);
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

const Json& member(const Json& object, const char* key)
{
    static const Json none;
    if (!object.is_object())
        return none;
    const auto found = object.find(key);
    return found == object.end() ? none : *found;
}

void appendProvider(std::vector<QString>& list, const std::optional<QString>& provider)
{
    const auto normalized = PlumoraUserProfile::normalizedProviderID(provider);
    if (normalized && std::find(list.begin(), list.end(), *normalized) == list.end())
        list.push_back(*normalized);
}

bool isWalletAddress(const std::optional<QString>& email)
{
    if (!email)
        return false;
    const QString lowered = email->trimmed().toLower();
    return !lowered.isEmpty() && lowered.endsWith(QLatin1String(walletEmailSuffix));
}

} // namespace

std::optional<QString> stringMember(const Json& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

std::optional<QString> visibleEmail(const std::optional<QString>& email)
{
    if (!email)
        return std::nullopt;
    const QString trimmed = email->trimmed();
    if (trimmed.isEmpty() || isWalletAddress(trimmed))
        return std::nullopt;
    return trimmed;
}

std::optional<QString> resolvedAuthProviderID(const Json& user)
{
    if (auto provider =
            PlumoraUserProfile::normalizedProviderID(stringMember(member(user, "app_metadata"), "provider")))
        return provider;
    if (auto hint = PlumoraUserProfile::normalizedProviderID(
            stringMember(member(user, "user_metadata"), "plumora_auth_provider_hint")))
        return hint;
    const Json& identities = member(user, "identities");
    if (identities.is_array())
        for (const Json& identity : identities)
            if (auto provider = PlumoraUserProfile::normalizedProviderID(stringMember(identity, "provider")))
                return provider;
    const auto email = stringMember(user, "email");
    if (isWalletAddress(email))
        return QStringLiteral("web3");
    if (visibleEmail(email))
        return QStringLiteral("email");
    return std::nullopt;
}

std::vector<QString> linkedAuthProviderIDs(const Json& user)
{
    std::vector<QString> list;
    appendProvider(list, resolvedAuthProviderID(user));
    const Json& identities = member(user, "identities");
    if (identities.is_array())
        for (const Json& identity : identities)
            appendProvider(list, stringMember(identity, "provider"));
    if (visibleEmail(stringMember(user, "email")))
        appendProvider(list, QStringLiteral("email"));
    return list;
}

std::optional<QString> firstText(const Json& object, std::span<const char* const> keys)
{
    for (const char* key : keys)
        if (auto text = trimmedMember(object, key))
            return text;
    return std::nullopt;
}

std::optional<QString> metadataString(const Json& identities, std::span<const char* const> keys)
{
    if (!identities.is_array())
        return std::nullopt;
    for (const Json& identity : identities) {
        const Json& data = member(identity, "identity_data");
        if (!data.is_object())
            continue;
        if (auto text = firstText(data, keys))
            return text;
    }
    return std::nullopt;
}

QUrl appendAvatarVersion(const std::optional<QString>& version, const QUrl& url)
{
    if (!version || version->isEmpty() || !url.isValid())
        return url;
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("v"));
    query.addQueryItem(QStringLiteral("v"), *version);
    QUrl versioned = url;
    versioned.setQuery(query);
    return versioned.isValid() ? versioned : url;
}

QString formattedEvaluationTime(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

std::optional<QDateTime> parsedEvaluationTime(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$)"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toUTC();
}

Json appAccessMetadata(const std::optional<PlumoraAppAccessGateRecord>& record)
{
    Json metadata = Json::object();
    if (!record)
        return metadata;
    metadata["plumora_app_access_allowed"] = record->allowedToUseApp;
    metadata["plumora_app_access_jurisdiction"] = record->jurisdiction.toStdString();
    metadata["plumora_app_access_evaluated_at"] = formattedEvaluationTime(record->evaluatedAt).toStdString();
    const auto putOptional = [&](const char* key, const std::optional<QString>& value) {
        if (value && !value->isEmpty())
            metadata[key] = value->toStdString();
    };
    putOptional("plumora_app_access_age_status", record->ageStatus);
    putOptional("plumora_app_access_session_id", record->sessionID);
    putOptional("plumora_app_access_kuid", record->kuid);
    return metadata;
}

std::optional<PlumoraAppAccessGateRecord> appAccessGateRecord(const Json& metadata)
{
    if (!metadata.is_object() || metadata.empty())
        return std::nullopt;
    const Json& allowed = member(metadata, "plumora_app_access_allowed");
    if (!allowed.is_boolean())
        return std::nullopt;
    const auto jurisdiction = trimmedMember(metadata, "plumora_app_access_jurisdiction");
    if (!jurisdiction)
        return std::nullopt;
    const auto evaluatedText = trimmedMember(metadata, "plumora_app_access_evaluated_at");
    if (!evaluatedText)
        return std::nullopt;
    const auto evaluatedAt = parsedEvaluationTime(*evaluatedText);
    if (!evaluatedAt)
        return std::nullopt;
    PlumoraAppAccessGateRecord record;
    record.allowedToUseApp = allowed.get<bool>();
    record.jurisdiction = *jurisdiction;
    record.evaluatedAt = *evaluatedAt;
    record.ageStatus = trimmedMember(metadata, "plumora_app_access_age_status");
    record.sessionID = trimmedMember(metadata, "plumora_app_access_session_id");
    record.kuid = trimmedMember(metadata, "plumora_app_access_kuid");
    return record;
}

} // namespace plumora::SupabaseProfileMapping
