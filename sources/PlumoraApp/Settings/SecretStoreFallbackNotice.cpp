#include "PlumoraApp/Settings/SecretStoreFallbackNotice.h"

#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"

namespace plumora {

namespace {

// Remembered in the file itself, which exists whenever the notice is due.
constexpr auto kNoticeShownFlag = "fileProtectionNoticeShown";

void showOnce(SecretStoreFallback& fallback, AppStatusModel& status)
{
    const QString flag = QString::fromLatin1(kNoticeShownFlag);
    if (fallback.file().flag(flag))
        return;
    status.setStatusMessage(QStringLiteral("No keyring is available, so Fablewisp keeps your sign-in and "
                                           "chat key in a file protected by file permissions only."));
    fallback.file().setFlag(flag);
}

// Told at every run it happens in: the keyring may hold secrets this run cannot reach.
void showUnanswered(AppStatusModel& status)
{
    status.setStatusMessage(QStringLiteral("The keyring did not answer, so Fablewisp keeps your sign-in and "
                                           "chat key in a file protected by file permissions only until it "
                                           "does."));
}

} // namespace

void showSecretStoreFallbackNotice(SecretStoreFallback& fallback, AppStatusModel& status)
{
    if (fallback.stoppedAnsweringThisRun())
        showUnanswered(status);
    else if (fallback.fileInUseReason())
        showOnce(fallback, status);
    QObject::connect(&fallback, &SecretStoreFallback::fileInUse, &status,
                     [&fallback, &status](const QString&) {
                         if (!fallback.stoppedAnsweringThisRun())
                             showOnce(fallback, status);
                     });
    QObject::connect(&fallback, &SecretStoreFallback::serviceStoppedAnswering, &status,
                     [&status] { showUnanswered(status); });
}

} // namespace plumora
