#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraAppAccessGateRecord.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

namespace plumora {

class AccessModel;
class AccountNotices;
class AccountProfileApplication;
class AccountProfileService;
class AccountRegistrationGate;
class ProfileAuthController;

// Changes to the signed-in account's stored profile: its photo, its display name and its access
// gate record. A sign-out or another account's load while one runs drops its answer.
class AccountProfileEditing
{
public:
    // All outlive it; without a profile service every change fails as "not configured".
    struct Parts
    {
        AccessModel& access;
        ProfileAuthController& profileAuth;
        AccountNotices& notices;
        AccountProfileApplication& application;
        // A guest or a blocked account picking a photo is sent to the sign-in page instead.
        AccountRegistrationGate& registrationGate;
        AccountProfileService* profileService = nullptr;
    };
    explicit AccountProfileEditing(const Parts& parts);

    QCoro::Task<> uploadProfileAvatarTask(TaskContext context, QUrl file);
    QCoro::Task<> updateProfileDisplayNameTask(TaskContext context);
    // Stores `record` on the signed-in account and returns the profile as the backend now has it.
    // Throws when the backend refuses or cannot be reached.
    QCoro::Task<PlumoraUserProfile> updateAppAccessGateRecord(TaskContext context,
                                                              PlumoraAppAccessGateRecord record);

private:
    AccessModel& m_access;
    ProfileAuthController& m_profileAuth;
    AccountNotices& m_notices;
    AccountProfileApplication& m_application;
    AccountRegistrationGate& m_registrationGate;
    AccountProfileService* m_profileService;
};

} // namespace plumora
