#pragma once

#include <QString>

#include <optional>

namespace plumora {

// The signed-in user as the desktop chat writes as them, as the access part answers it.
class ChatSignedInUser
{
public:
    virtual ~ChatSignedInUser() = default;
    // The signed-in profile's id (may be absent) and display name.
    virtual std::optional<QString> userProfileID() const = 0;
    virtual QString userProfileDisplayName() const = 0;
    // Signed in and let in by the access gate.
    virtual bool companionFeaturesUnlocked() const = 0;
};

} // namespace plumora
