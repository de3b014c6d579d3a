#pragma once

#include <QString>

#include <optional>

namespace plumora {

// What a profile says about who is signed in, as far as the state user key needs it.
struct StateUserKeySource
{
    bool isAuthenticated = false;
    std::optional<QString> id;
    std::optional<QString> email;
    QString displayName;
};

// The key under which one signed-in user's state is stored: the profile's ID when it has one,
// else its e-mail, else its display name, each taken verbatim (an empty ID still counts). A
// profile that is not authenticated (the guest) has none.
std::optional<QString> resolveV1StateUserKey(const StateUserKeySource& profile);

// The same for any profile record with those members (`isAuthenticated`, `id`, `email`,
// `displayName`), such as the access part's profile.
template <typename Profile>
requires requires(const Profile& profile)
{
    profile.isAuthenticated;
    profile.displayName;
}
std::optional<QString> resolveV1StateUserKey(const Profile& profile)
{
    return resolveV1StateUserKey(StateUserKeySource{.isAuthenticated = bool(profile.isAuthenticated),
                                                    .id = profile.id,
                                                    .email = profile.email,
                                                    .displayName = profile.displayName});
}

// The companion the engagement loop records against while no pack is selected.
inline const QString kDefaultProgressionCompanionID = QStringLiteral("__plumora_default_progression__");

// The selected pack's ID, or the default bucket while none is selected.
inline QString activeProgressionCompanionID(const std::optional<QString>& selectedPackID)
{
    return selectedPackID ? *selectedPackID : kDefaultProgressionCompanionID;
}

} // namespace plumora
