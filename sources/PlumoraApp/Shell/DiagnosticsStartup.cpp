#include "PlumoraApp/Shell/DiagnosticsStartup.h"

#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraAppSupport/Diagnostics/FatalSignalNote.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"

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

void recordSecretStoreUnavailability(PlumoraSecretStore& secrets, PlumoraDiagnosticsStore& diagnostics)
{
    QObject::connect(
        &secrets, &PlumoraSecretStore::unavailable, &secrets, [&diagnostics](const QString& reason) {
            diagnostics.record(
                PlumoraDiagnosticsLogLevel::warning, QStringLiteral("secrets"),
                QStringLiteral("The secret store is unavailable; keys stay in the configuration file"),
                DiagnosticsMetadata{{QStringLiteral("reason"), reason}});
        });
}

} // namespace plumora
