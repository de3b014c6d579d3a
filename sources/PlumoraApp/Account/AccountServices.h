#pragma once

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraAppAccessGateRecord.h"
#include "PlumoraCore/Models/PlumoraLinkedWallet.h"
#include "PlumoraCore/Models/PlumoraProfileOAuthProvider.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"
#include "PlumoraCore/Models/PlumoraWeb3Link.h"
#include "PlumoraServices/Backend/BackendClient.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace plumora {

// The backend operations the account part runs, as it needs them. The hub adapts the backend's
// profile and wallet services to these; tests give fakes.

// The failure of an operation without a backend service: the backend is not configured.
PlumoraError accountBackendNotConfigured();
// The sentence an error shows: a backend failure's words for a person (the service's own
// message), else the error's own description.
QString describeAccountError(std::exception_ptr error);

struct AccountSignUpResult
{
    PlumoraUserProfile profile;
    bool requiresEmailConfirmation = false;
};

struct AccountPublicIdentity
{
    QString username;
    int discriminator = 0;
};

class AccountProfileService
{
public:
    virtual ~AccountProfileService();
    // The stored session's profile without a request; none when signed out or not configured.
    virtual std::optional<PlumoraUserProfile> locallyPersistedProfile() const = 0;
    // The same, but throws when the backend is not configured.
    virtual std::optional<PlumoraUserProfile> currentProfile() const = 0;
    virtual QCoro::Task<PlumoraUserProfile> signIn(TaskContext context, QString email, QString password) = 0;
    virtual QCoro::Task<AccountSignUpResult> signUp(TaskContext context, QString email, QString password,
                                                    QString displayName,
                                                    std::optional<PlumoraAppAccessGateRecord> record) = 0;
    // The provider's authorisation address; starts a new single-use code exchange.
    virtual QUrl oauthSignInURL(PlumoraProfileOAuthProvider provider) = 0;
    // Starts a code exchange that another page drives; answers its challenge.
    virtual QString beginCodeExchange() = 0;
    virtual QCoro::Task<PlumoraUserProfile> handleCallback(TaskContext context, QUrl url) = 0;
    // The local session is gone when this returns or throws, except for a BackendSessionKept
    // when `erasure` is required: the stored session could not be erased, and nothing changed.
    // Any other throw is the failed global revoke.
    virtual QCoro::Task<> signOut(TaskContext context, BackendSessionErasure erasure) = 0;
    virtual QCoro::Task<AccountPublicIdentity> ensurePlumoraIdentity(TaskContext context) = 0;
    virtual QCoro::Task<PlumoraUserProfile> uploadAvatar(TaskContext context, QByteArray jpeg) = 0;
    virtual QCoro::Task<PlumoraUserProfile> updateDisplayName(TaskContext context, QString displayName) = 0;
    // Stores the access gate's record in the signed-in user's account.
    virtual QCoro::Task<PlumoraUserProfile> updateAppAccessGateRecord(TaskContext context,
                                                                      PlumoraAppAccessGateRecord record) = 0;
    // Records in the signed-in user's account that they finished onboarding.
    virtual QCoro::Task<PlumoraUserProfile> recordOnboardingCompleted(TaskContext context) = 0;
};

class AccountWalletLinkService
{
public:
    virtual ~AccountWalletLinkService();
    virtual QCoro::Task<std::optional<PlumoraLinkedWallet>> currentThirdwebWallet(TaskContext context) = 0;
    virtual QCoro::Task<PlumoraWeb3LinkRequestResolution> thirdwebLinkRequestStatus(TaskContext context,
                                                                                    QUuid requestID) = 0;
    // The backend has no wallet tables yet, or no signed-in user: quiet while a profile is applied.
    virtual bool isQuietWalletLoadFailure(std::exception_ptr error) const = 0;
};

} // namespace plumora
