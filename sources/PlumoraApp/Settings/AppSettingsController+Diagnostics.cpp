#include "PlumoraApp/Settings/AppSettingsController.h"

#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraPlatformKit/FileManager/FileManagerReveal.h"
#include "PlumoraServices/Updater/PlumoraUpdater.h"

#include <QDir>

namespace plumora {

void AppSettingsController::checkForUpdatesFromMenu()
{
    if (!m_parts.updater)
        return;
    if (m_ports.menu && m_ports.menu->menuPresented()) {
        Q_EMIT menuPanelCloseRequestedBeforeUpdateCheck();
        return;
    }
    checkForUpdatesNow();
}

void AppSettingsController::checkForUpdatesNow()
{
    PlumoraUpdater* updater = m_parts.updater;
    if (!updater)
        return;
    m_parts.status.setStatusMessage(QStringLiteral("Checking for updates…"));
    updater->checkForUpdates();
}

void AppSettingsController::revealDiagnosticsFolder()
{
    if (!m_parts.diagnostics)
        return;
    const QString root = m_parts.diagnostics->diagnosticsRootURL();
    if (!QDir().mkpath(root)) {
        recordDiagnostics(PlumoraDiagnosticsLogLevel::error,
                          QStringLiteral("Failed to reveal diagnostics folder"),
                          DiagnosticsMetadata{
                              {QStringLiteral("error"), QStringLiteral("The folder could not be created")}});
        m_parts.status.setStatusMessage(QStringLiteral("Fablewisp couldn't reveal the diagnostics folder"));
        return;
    }
    if (m_parts.fileManager)
        m_parts.fileManager->revealItems({root});
    recordDiagnostics(PlumoraDiagnosticsLogLevel::info, QStringLiteral("Revealed diagnostics folder"),
                      DiagnosticsMetadata{{QStringLiteral("path"), root}});
    m_parts.status.setStatusMessage(QStringLiteral("Revealed diagnostics folder"));
}

QString AppSettingsController::defaultDiagnosticsExportName() const
{
    return m_parts.diagnostics ? m_parts.diagnostics->defaultExportArchiveName() : QString();
}

void AppSettingsController::exportDiagnosticsBundle(const QUrl& destination)
{
    if (!destination.isLocalFile() || destination.toLocalFile().isEmpty()) {
        recordDiagnostics(PlumoraDiagnosticsLogLevel::info, QStringLiteral("Cancelled diagnostics export"));
        m_parts.status.setStatusMessage(QStringLiteral("Cancelled diagnostics export"));
        return;
    }
    // Each export reports its own outcome; a second one started meanwhile queues behind it on
    // the store's thread.
    startTask(m_parts.clock, this, QStringLiteral("diagnostics export"),
              [this, path = destination.toLocalFile()](TaskContext context) {
                  return runDiagnosticsExport(context, path);
              });
}

QCoro::Task<> AppSettingsController::runDiagnosticsExport(TaskContext context, QString destination)
{
    std::optional<QString> archive;
    QString failure;
    try {
        if (!m_parts.diagnostics)
            throw IoError(destination, QStringLiteral("No diagnostics journal"));
        // The archive is written on the journal's own thread, after everything recorded so far.
        archive = co_await m_parts.diagnostics->exportBundleArchiveInBackground(destination);
    } catch (const IoError& error) {
        failure = QString::fromUtf8(error.what());
    }
    context.checkCancellation();
    if (!archive) {
        recordDiagnostics(PlumoraDiagnosticsLogLevel::error,
                          QStringLiteral("Failed to export diagnostics bundle"),
                          DiagnosticsMetadata{{QStringLiteral("error"), failure}});
        m_parts.status.setStatusMessage(QStringLiteral("Fablewisp couldn't export the diagnostics bundle"));
        co_return;
    }
    recordDiagnostics(PlumoraDiagnosticsLogLevel::info, QStringLiteral("Exported diagnostics bundle"),
                      DiagnosticsMetadata{{QStringLiteral("path"), *archive}});
    if (m_parts.fileManager)
        m_parts.fileManager->revealItems({*archive});
    m_parts.status.setStatusMessage(QStringLiteral("Exported diagnostics bundle"));
}

} // namespace plumora
