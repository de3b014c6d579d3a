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
        m_parts.status.setStatusMessage(QStringLiteral("Diagnostics export cancelled"));
        return;
    }
    try {
        if (!m_parts.diagnostics)
            throw IoError(destination.toLocalFile(), QStringLiteral("No diagnostics journal"));
        const QString archive = m_parts.diagnostics->exportBundleArchive(destination.toLocalFile());
        recordDiagnostics(PlumoraDiagnosticsLogLevel::info, QStringLiteral("Exported diagnostics bundle"),
                          DiagnosticsMetadata{{QStringLiteral("path"), archive}});
        if (m_parts.fileManager)
            m_parts.fileManager->revealItems({archive});
        m_parts.status.setStatusMessage(QStringLiteral("Exported diagnostics bundle"));
    } catch (const IoError& error) {
        recordDiagnostics(PlumoraDiagnosticsLogLevel::error,
                          QStringLiteral("Failed to export diagnostics bundle"),
                          DiagnosticsMetadata{{QStringLiteral("error"), QString::fromUtf8(error.what())}});
        m_parts.status.setStatusMessage(QStringLiteral("Fablewisp couldn't export the diagnostics bundle"));
    }
}

} // namespace plumora
