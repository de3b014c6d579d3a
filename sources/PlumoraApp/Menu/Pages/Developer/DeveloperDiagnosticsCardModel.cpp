#include "PlumoraApp/Menu/Pages/Developer/DeveloperDiagnosticsCardModel.h"

#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

namespace plumora {

DeveloperDiagnosticsCardModel::DeveloperDiagnosticsCardModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_actions(new MenuDiagnosticsExport({.controller = parts.controller, .menu = parts.menu}, this))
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

} // namespace plumora
