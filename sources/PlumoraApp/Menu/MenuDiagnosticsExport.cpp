#include "PlumoraApp/Menu/MenuDiagnosticsExport.h"

#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Settings/AppSettingsController.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace plumora {

MenuDiagnosticsExport::MenuDiagnosticsExport(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

QUrl MenuDiagnosticsExport::proposedExportFolder() const
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QUrl::fromLocalFile(!documents.isEmpty() && QFileInfo(documents).isDir() ? documents
                                                                                    : QDir::homePath());
}

QUrl MenuDiagnosticsExport::proposedExportFile() const
{
    return QUrl::fromLocalFile(QDir(proposedExportFolder().toLocalFile())
                                   .filePath(m_parts.controller.defaultDiagnosticsExportName()));
}

void MenuDiagnosticsExport::revealFolder()
{
    m_parts.controller.revealDiagnosticsFolder();
}

void MenuDiagnosticsExport::beginExport()
{
    m_parts.menu.surfaceState()->setDiagnosticsExporterPresented(true);
}

void MenuDiagnosticsExport::finishExport(const QUrl& destination)
{
    m_parts.menu.surfaceState()->setDiagnosticsExporterPresented(false);
    m_parts.controller.exportDiagnosticsBundle(destination);
    m_parts.menu.lifecycle()->restoreSharedMenuAfterSystemPicker();
}

} // namespace plumora
