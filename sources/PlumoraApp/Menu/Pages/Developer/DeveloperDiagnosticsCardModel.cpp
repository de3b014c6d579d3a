#include "PlumoraApp/Menu/Pages/Developer/DeveloperDiagnosticsCardModel.h"

#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace plumora {

DeveloperDiagnosticsCardModel::DeveloperDiagnosticsCardModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&m_parts.status, &AppStatusModel::diagnosticsRecoveryMessageChanged, this,
            &DeveloperDiagnosticsCardModel::recoveryMessageChanged);
}

QString DeveloperDiagnosticsCardModel::recoveryMessage() const
{
    return m_parts.status.diagnosticsRecoveryMessage().value_or(QString());
}

bool DeveloperDiagnosticsCardModel::hasRecoveryMessage() const
{
    return m_parts.status.diagnosticsRecoveryMessage().has_value();
}

QString DeveloperDiagnosticsCardModel::exportCaption() const
{
    return hasRecoveryMessage() ? QStringLiteral("Zip logs and the last unexpected-exit note")
                                : QStringLiteral("Zip logs and session notes");
}

QString DeveloperDiagnosticsCardModel::folderPath() const
{
    if (!m_folderPath)
        m_folderPath = m_parts.diagnostics ? m_parts.diagnostics->diagnosticsFolderDisplayPath() : QString();
    return *m_folderPath;
}

QUrl DeveloperDiagnosticsCardModel::proposedExportFolder() const
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QUrl::fromLocalFile(!documents.isEmpty() && QFileInfo(documents).isDir() ? documents
                                                                                    : QDir::homePath());
}

QUrl DeveloperDiagnosticsCardModel::proposedExportFile() const
{
    return QUrl::fromLocalFile(QDir(proposedExportFolder().toLocalFile())
                                   .filePath(m_parts.controller.defaultDiagnosticsExportName()));
}

void DeveloperDiagnosticsCardModel::revealFolder()
{
    m_parts.controller.revealDiagnosticsFolder();
}

void DeveloperDiagnosticsCardModel::beginExport()
{
    m_parts.menu.surfaceState()->setDiagnosticsExporterPresented(true);
}

void DeveloperDiagnosticsCardModel::finishExport(const QUrl& destination)
{
    m_parts.menu.surfaceState()->setDiagnosticsExporterPresented(false);
    m_parts.controller.exportDiagnosticsBundle(destination);
    m_parts.menu.lifecycle()->restoreSharedMenuAfterSystemPicker();
}

} // namespace plumora
