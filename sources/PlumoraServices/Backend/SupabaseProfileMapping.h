#pragma once

#include "PlumoraAppSupport/JsonFwd.h"
#include "PlumoraCore/Models/PlumoraAppAccessGateRecord.h"

#include <QString>
#include <QUrl>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace plumora {

// How the backend's user record reads as a profile, and the access-gate record's form in the
// user metadata. Pure: none of these fails, malformed metadata reads as missing.
namespace SupabaseProfileMapping {

// The domain the backend gives wallet-only accounts; such addresses are placeholders, never
// shown.
inline constexpr auto walletEmailSuffix = "@wallet.fablewisp.invalid";

inline constexpr std::array<const char*, 7> displayNameKeys = {
    "display_name", "full_name", "name", "preferred_username", "global_name", "nickname", "username"};
inline constexpr std::array<const char*, 4> avatarURLKeys = {"avatar_url", "picture", "profile_image",
                                                             "image"};
// Every key of the access-gate record, the repair flag included, in their written order.
inline constexpr std::array<const char*, 7> appAccessMetadataKeys = {
    "plumora_app_access_allowed",        "plumora_app_access_jurisdiction", "plumora_app_access_evaluated_at",
    "plumora_app_access_age_status",     "plumora_app_access_session_id",   "plumora_app_access_kuid",
    "plumora_app_access_repair_required"};
// True once the account's user finished the companion's onboarding; never written false.
inline constexpr auto onboardingCompletedMetadataKey = "plumora_onboarding_completed";

// The string under `key` of `object`; none when `object` is no object or the value no string.
std::optional<QString> stringMember(const Json& object, const char* key);
// The trimmed address unless it is blank or a wallet placeholder.
std::optional<QString> visibleEmail(const std::optional<QString>& email);
// The provider the session was made with: the app metadata's "provider", the user metadata's
// "plumora_auth_provider_hint", the first identity's provider, "web3" for a wallet address,
// "email" for a visible address; normalised.
std::optional<QString> resolvedAuthProviderID(const Json& user);
// The resolved provider, each identity's provider, then "email" for a visible address.
std::vector<QString> linkedAuthProviderIDs(const Json& user);
// The first non-blank string under `keys` in the identities' data, identity by identity.
std::optional<QString> metadataString(const Json& identities, std::span<const char* const> keys);
// `url` with its "v" items replaced by one "v" = `version` at the end; unchanged for no version.
QUrl appendAvatarVersion(const std::optional<QString>& version, const QUrl& url);
// The first non-blank string (trimmed) under `keys` of `object`.
std::optional<QString> firstText(const Json& object, std::span<const char* const> keys);

// The record's entries; an empty object for none. Optional fields only when not empty; never
// the repair flag.
Json appAccessMetadata(const std::optional<PlumoraAppAccessGateRecord>& record);
// The record stored in `metadata`, or none when a required entry is missing or malformed (an
// evaluation time with fractional seconds included).
std::optional<PlumoraAppAccessGateRecord> appAccessGateRecord(const Json& metadata);
// The evaluation time as written: UTC to the second, "Z".
QString formattedEvaluationTime(const QDateTime& time);
// Strict: "YYYY-MM-DDTHH:MM:SS" and "Z" or "+HH:MM"; none otherwise.
std::optional<QDateTime> parsedEvaluationTime(const QString& text);

} // namespace SupabaseProfileMapping

} // namespace plumora
