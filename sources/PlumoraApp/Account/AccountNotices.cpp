#include "PlumoraApp/Account/AccountNotices.h"

#include "PlumoraApp/Account/AccountConfiguration.h"
#include "PlumoraApp/Account/AccountEvents.h"
#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

namespace plumora {

void AccountNotices::record(PlumoraDiagnosticsLogLevel level, const QString& message,
                            const DiagnosticsMetadata& metadata, const QString& category)
{
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(level, category, message, metadata);
}

void AccountNotices::setStatusMessage(const QString& message)
{
    m_parts.status.setStatusMessage(message);
}

QString AccountNotices::signInFailureText(std::exception_ptr error) const
{
    return m_parts.configuration.backendUnavailableReason.value_or(describeAccountError(std::move(error)));
}

void AccountNotices::activateProfileMenuRoute()
{
    m_parts.menu.activateProfileMenuRoute();
}

void AccountNotices::bringMenuForward()
{
    Q_EMIT m_parts.events.menuPanelShowRequested();
}

} // namespace plumora
