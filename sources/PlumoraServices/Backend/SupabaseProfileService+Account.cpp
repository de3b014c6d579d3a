#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/ProfileServiceSteps.h"
#include "PlumoraServices/Backend/SupabaseProfileMapping.h"
#include "PlumoraServices/Backend/SupabaseProfileService.h"

#include <QUuid>

namespace plumora {

namespace {

const QString assignIdentityAction = QStringLiteral("Assign Fablewisp ID");
const QString updateProfileAction = QStringLiteral("Update profile");
const QString uploadAvatarAction = QStringLiteral("Upload avatar");
const QString saveAvatarAction = QStringLiteral("Save avatar");
const QString saveAccessAction = QStringLiteral("Save onboarding access");
const QString saveOnboardingCompletionAction = QStringLiteral("Save onboarding completion");

Json userMetadataOf(const Json& user)
{
    const auto found = user.find("user_metadata");
    return found != user.end() && found->is_object() ? *found : Json::object();
}

// Every update sends the whole metadata the client holds, with the changed keys.
Json metadataUpdate(Json metadata)
{
    Json attributes = Json::object();
    attributes["data"] = std::move(metadata);
    return attributes;
}

SupabaseProfileService::PlumoraIdentity identityFromReply(const Json& reply)
{
    if (!reply.is_array())
        throw JsonDecodeError({}, "the identity reply is not a list");
    std::vector<SupabaseProfileService::PlumoraIdentity> rows;
    for (const Json& row : reply) {
        requireObject(row);
        const auto username = row.find("plumora_username");
        if (username == row.end() || !username->is_string())
            throw JsonDecodeError("plumora_username", "missing or not text");
        const auto discriminator = row.find("plumora_discriminator");
        if (discriminator == row.end() || !discriminator->is_number_integer())
            throw JsonDecodeError("plumora_discriminator", "missing or not an integer");
        rows.push_back({QString::fromStdString(username->get<std::string>()), discriminator->get<int>()});
    }
    if (rows.empty())
        throw SupabaseProfileService::ServiceError::missingAuthenticatedUser();
    return rows.front();
}

} // namespace

QCoro::Task<SupabaseProfileService::PlumoraIdentity>
SupabaseProfileService::ensurePlumoraIdentity(TaskContext context)
{
    requireCurrentUser();
    const std::shared_ptr<BackendClient> client = m_client;
    std::function<QCoro::Task<Json>(TaskContext)> operation = [client](TaskContext) {
        return client->rpc(QStringLiteral("ensure_plumora_identity"), Json::object());
    };
    const Json reply =
        co_await detail::profileServiceStep<Json>(context, assignIdentityAction, std::move(operation));
    co_return identityFromReply(reply);
}

QCoro::Task<PlumoraUserProfile> SupabaseProfileService::updateDisplayName(TaskContext context,
                                                                          QString displayName)
{
    Json metadata = userMetadataOf(requireCurrentUser());
    const std::string trimmed = displayName.trimmed().toStdString();
    metadata["display_name"] = trimmed;
    metadata["full_name"] = trimmed;
    const std::shared_ptr<BackendClient> client = m_client;
    const Json attributes = metadataUpdate(std::move(metadata));
    std::function<QCoro::Task<Json>(TaskContext)> operation = [client, attributes](TaskContext) {
        return client->updateUser(attributes);
    };
    const Json user =
        co_await detail::profileServiceStep<Json>(context, updateProfileAction, std::move(operation));
    co_return profile(user, true);
}

QCoro::Task<PlumoraUserProfile> SupabaseProfileService::uploadAvatar(TaskContext context, QByteArray data)
{
    const Json user = requireCurrentUser();
    const auto id = user.find("id");
    const QString userId =
        id != user.end() && id->is_string() ? QString::fromStdString(id->get<std::string>()) : QString();
    if (QUuid(userId).isNull())
        throw ServiceError::missingAuthenticatedUser();
    const QString objectPath = userId.toLower() + QStringLiteral("/avatar.jpg");
    const QString version = QString::number(m_clock.now().toSecsSinceEpoch());

    const std::shared_ptr<BackendClient> client = m_client;
    std::function<QCoro::Task<Json>(TaskContext)> upload = [client, objectPath, data](TaskContext) {
        return client->upload(QString::fromLatin1(avatarBucket), objectPath, data, "image/jpeg", true,
                              QByteArray("3600"));
    };
    co_await detail::profileServiceStep<Json>(context, uploadAvatarAction, std::move(upload));

    Json metadata = userMetadataOf(user);
    metadata["avatar_path"] = objectPath.toStdString();
    metadata["avatar_version"] = version.toStdString();
    metadata["avatar_url"] = client->publicObjectUrl(QString::fromLatin1(avatarBucket), objectPath)
                                 .toString(QUrl::FullyEncoded)
                                 .toStdString();
    const Json attributes = metadataUpdate(std::move(metadata));
    std::function<QCoro::Task<Json>(TaskContext)> save = [client, attributes](TaskContext) {
        return client->updateUser(attributes);
    };
    const Json updated = co_await detail::profileServiceStep<Json>(context, uploadAvatarAction,
                                                                   std::move(save), saveAvatarAction);
    co_return profile(updated, true);
}

QCoro::Task<PlumoraUserProfile>
SupabaseProfileService::updateAppAccessGateRecord(TaskContext context, PlumoraAppAccessGateRecord record)
{
    Json metadata = userMetadataOf(requireCurrentUser());
    // The auth service merges what it is sent into what it holds and deletes only keys sent as
    // null: an old key the new record lacks (a kuid, the repair flag) would otherwise outlive it.
    for (const char* key : SupabaseProfileMapping::appAccessMetadataKeys)
        metadata[key] = nullptr;
    metadata.update(SupabaseProfileMapping::appAccessMetadata(record));
    const std::shared_ptr<BackendClient> client = m_client;
    const Json attributes = metadataUpdate(std::move(metadata));
    std::function<QCoro::Task<Json>(TaskContext)> operation = [client, attributes](TaskContext) {
        return client->updateUser(attributes);
    };
    const Json user =
        co_await detail::profileServiceStep<Json>(context, saveAccessAction, std::move(operation));
    co_return profile(user, true);
}

QCoro::Task<PlumoraUserProfile> SupabaseProfileService::recordOnboardingCompleted(TaskContext context)
{
    Json metadata = userMetadataOf(requireCurrentUser());
    metadata[SupabaseProfileMapping::onboardingCompletedMetadataKey] = true;
    const std::shared_ptr<BackendClient> client = m_client;
    const Json attributes = metadataUpdate(std::move(metadata));
    std::function<QCoro::Task<Json>(TaskContext)> operation = [client, attributes](TaskContext) {
        return client->updateUser(attributes);
    };
    const Json user = co_await detail::profileServiceStep<Json>(context, saveOnboardingCompletionAction,
                                                                std::move(operation));
    co_return profile(user, true);
}

} // namespace plumora
