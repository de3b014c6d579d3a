#pragma once

#include "PlumoraCore/Models/PlumoraAppAccessGateRecord.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace plumora {

// The user as the application sees them: the signed-in account, rebuilt from the backend's
// session at every launch, or the guest. A plain value, replaced as a whole.
//
// The two provider fields are written through setAuthProviders() only, which keeps them
// normalised; the makers below all go through it.
struct PlumoraUserProfile
{
    // The backend's user id, upper-case UUID text; none for the guest.
    std::optional<QString> id;
    std::optional<QString> email;
    // The name shown for the user; never empty for a profile the service made.
    QString displayName;
    std::optional<QUrl> avatarURL;
    // When the account was created.
    std::optional<QDateTime> registeredAt;
    bool isAuthenticated = false;
    // The method the session was made with, normalised ("email", "google", "x", "web3", ...).
    std::optional<QString> authProviderID;
    // Every method linked to the account, normalised, each once, the primary first.
    std::vector<QString> linkedAuthProviderIDs;
    // The public identity the backend's identity function assigns; never from the user record.
    std::optional<QString> plumoraUsername;
    std::optional<int> plumoraDiscriminator;
    // The latest access-gate evaluation stored on the account.
    std::optional<PlumoraAppAccessGateRecord> appAccessGateRecord;
    // The account's data asks for the access onboarding to run again.
    bool appAccessGateRepairRequired = false;
    // The account says its user finished the companion's onboarding, on this machine or another.
    bool onboardingCompleted = false;

    // id none, "Profile", not authenticated, nothing else.
    static PlumoraUserProfile guest();

    void setAuthProviders(const std::optional<QString>& primary, const std::vector<QString>& linked);

    PlumoraUserProfile withAppAccessGateRecord(std::optional<PlumoraAppAccessGateRecord> record) const;
    PlumoraUserProfile withPlumoraIdentity(std::optional<QString> username,
                                           std::optional<int> discriminator) const;

    // One or two upper-case characters for the avatar monogram.
    QString initials() const;

    // Trimmed and lower-cased; blank gives none; "twitter" reads "x".
    static std::optional<QString> normalizedProviderID(const std::optional<QString>& providerID);
    // The primary first, then the linked ones, normalised, blanks and repeats dropped.
    static std::vector<QString> mergedLinkedAuthProviderIDs(const std::optional<QString>& primary,
                                                            const std::vector<QString>& linked);

    bool operator==(const PlumoraUserProfile&) const = default;
};

} // namespace plumora
