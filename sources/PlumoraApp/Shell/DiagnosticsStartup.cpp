#include "PlumoraApp/Shell/DiagnosticsStartup.h"

#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraAppSupport/Diagnostics/FatalSignalNote.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"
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
                QStringLiteral("The secret store is unavailable; keys stay in the configuration file"),
                DiagnosticsMetadata{{QStringLiteral("reason"), reason}});
        });
}

} // namespace plumora
