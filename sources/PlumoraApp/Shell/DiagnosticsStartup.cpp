#include "PlumoraApp/Shell/DiagnosticsStartup.h"

#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraAppSupport/Diagnostics/FatalSignalNote.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"
#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"
#include "PlumoraServices/Updater/BuildInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace plumora {

void installFatalSignalNote(const QString& crashNotesFolder)
{
    try {
        FatalSignalNote::install(crashNotesFolder,
                                 QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    } catch (const IoError& error) {
        qCWarning(lcShell).noquote() << "no crash note on a fatal signal:" << error.what();
    }
}

DiagnosticsAppInfo diagnosticsAppInfo()
{
    DiagnosticsAppInfo info = DiagnosticsAppInfo::current();
    if (const QString identifier = QString::fromUtf8(BuildInfo::applicationId); !identifier.isEmpty())
        info.bundleIdentifier = identifier;
    if (const QString build = QString::fromUtf8(BuildInfo::buildNumber); !build.isEmpty())
        info.buildVersion = build;
    return info;
}

void recordSecretStoreUnavailability(PlumoraSecretStore& secrets, PlumoraDiagnosticsStore& diagnostics,
                                     UserDefaults& defaults)
{
    QObject::connect(
        &secrets, &PlumoraSecretStore::unavailable, &secrets,
        [&diagnostics, &defaults](const QString& reason) {
            const QString reported = QString::fromLatin1(secretStoreUnavailableReportedKey);
            const bool firstTime = !defaults.boolean(reported).value_or(false);
            if (firstTime)
                defaults.setBoolean(reported, true);
            diagnostics.record(
                firstTime ? PlumoraDiagnosticsLogLevel::warning : PlumoraDiagnosticsLogLevel::info,
                QStringLiteral("secrets"),
                QStringLiteral("The secret store is unavailable; secrets it cannot take are kept in "
                               "secrets.json in the application-support folder, readable by the owner only"),
                DiagnosticsMetadata{{QStringLiteral("reason"), reason}});
        });
}

namespace {

void recordFileInUse(PlumoraDiagnosticsStore& diagnostics, UserDefaults& defaults, const QString& reason)
{
    const QString reported = QString::fromLatin1(secretStoreFallbackFileReportedKey);
    const bool firstTime = !defaults.boolean(reported).value_or(false);
    if (firstTime)
        defaults.setBoolean(reported, true);
    diagnostics.record(firstTime ? PlumoraDiagnosticsLogLevel::warning : PlumoraDiagnosticsLogLevel::info,
                       QStringLiteral("secrets"), QStringLiteral("secret_store_fallback_file"),
                       DiagnosticsMetadata{{QStringLiteral("reason"), reason}});
}

void recordSetAside(PlumoraDiagnosticsStore& diagnostics, const QString& movedTo, const QString& reason)
{
    // The path names the user's home folder: the journal on this machine only.
    diagnostics.recordLocalOnly(
        PlumoraDiagnosticsLogLevel::error, QStringLiteral("secrets"),
        QStringLiteral("secret_store_fallback_file_set_aside"),
        DiagnosticsMetadata{{QStringLiteral("reason"), reason}, {QStringLiteral("movedTo"), movedTo}});
}

} // namespace

void recordSecretStoreFallback(SecretStoreFallback& fallback, PlumoraDiagnosticsStore& diagnostics,
                               UserDefaults& defaults)
{
    if (const auto& setAside = fallback.setAside())
        recordSetAside(diagnostics, setAside->movedTo, setAside->reason);
    if (const auto& reason = fallback.fileInUseReason())
        recordFileInUse(diagnostics, defaults, *reason);
    QObject::connect(&fallback, &SecretStoreFallback::fileSetAside, &fallback,
                     [&diagnostics](const QString& movedTo, const QString& reason) {
                         recordSetAside(diagnostics, movedTo, reason);
                     });
    QObject::connect(
        &fallback, &SecretStoreFallback::fileInUse, &fallback,
        [&diagnostics, &defaults](const QString& reason) { recordFileInUse(diagnostics, defaults, reason); });
}

} // namespace plumora
