#include "PlumoraApp/Settings/SecretStoreFallbackNotice.h"

#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"

namespace plumora {

namespace {

// Remembered in the file itself, which exists whenever the notice is due.
constexpr auto kNoticeShownFlag = "fileProtectionNoticeShown";

QString noKeyringMessage()
{
    return QStringLiteral("No keyring is available, so Fablewisp keeps your sign-in and chat key in a file "
                          "protected by file permissions only.");
}

QString unansweredMessage()
{
    return QStringLiteral(
        "The keyring did not answer, so Fablewisp keeps your sign-in and chat key in a file "
        "protected by file permissions only until it does.");
}

void showOnce(SecretStoreFallback& fallback, AppStatusModel& status)
{
    const QString flag = QString::fromLatin1(kNoticeShownFlag);
    if (fallback.file().flag(flag))
        return;
    status.setStatusMessage(noKeyringMessage());
    fallback.file().setFlag(flag);
}

// Told at every run it happens in: the keyring may hold secrets this run cannot reach.
void showUnanswered(AppStatusModel& status)
{
    status.setStatusMessage(unansweredMessage());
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
    // The keyring answers again (or was just made) and takes what the file kept: neither notice holds.
    QObject::connect(&fallback, &SecretStoreFallback::serviceAnswersAgain, &status, [&status] {
        status.withdrawStatusMessage(noKeyringMessage());
        status.withdrawStatusMessage(unansweredMessage());
    });
}

} // namespace plumora
