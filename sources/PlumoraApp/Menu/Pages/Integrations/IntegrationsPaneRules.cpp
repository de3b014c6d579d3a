#include "PlumoraApp/Menu/Pages/Integrations/IntegrationsPaneRules.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"

#include <QCollator>

namespace plumora::IntegrationsPane {

Content content(bool isLoading, bool hasError, bool listEmpty, bool filteredEmpty)
{
    if (isLoading && listEmpty)
        return Content::loading;
    if (hasError && listEmpty)
        return Content::error;
    return filteredEmpty ? Content::empty : Content::rows;
}

StatusLook statusLook(ComposioIntegrationStatus status)
{
    switch (status) {
    case ComposioIntegrationStatus::notConnected:
        return {.pillTitle = QStringLiteral("Not connected"),
                .action = Action::connect,
                .actionTitle = QStringLiteral("Connect"),
                .actionTint = PlumoraChrome::accentA()};
    case ComposioIntegrationStatus::pending:
        return {.pillTitle = QStringLiteral("Pending"),
                .pillTint = PlumoraChrome::accentB(),
                .pillActive = true,
                .action = Action::connecting};
    case ComposioIntegrationStatus::connected:
        return {.pillTitle = QStringLiteral("Connected"),
                .pillTint = PlumoraChrome::activeStatusTint(),
                .pillActive = true,
                .action = Action::disconnect,
                .actionTitle = QStringLiteral("Disconnect"),
                .actionTint = PlumoraChrome::destructiveTint(),
                .destructive = true};
    case ComposioIntegrationStatus::needsReconnect:
        break;
    }
    return {.pillTitle = QStringLiteral("Reconnect"),
            .pillTint = PlumoraChrome::warmTint(),
            .pillActive = true,
            .action = Action::reconnect,
            .actionTitle = QStringLiteral("Reconnect"),
            .actionTint = PlumoraChrome::warmTint()};
}

QString errorSentence(const ComposioServiceError& error)
{
    switch (error.kind) {
    case ComposioServiceError::Kind::notSignedIn:
        return QStringLiteral("Sign in to manage your integrations.");
    case ComposioServiceError::Kind::server:
        return QStringLiteral("Integration service error (") + error.code +
               QStringLiteral("). Try again in a moment.");
    case ComposioServiceError::Kind::unavailable:
        return QStringLiteral("App integrations aren't available on this computer.");
    case ComposioServiceError::Kind::network:
        break;
    }
    return QStringLiteral("Couldn't reach integrations. Check your connection and try again.");
}

std::vector<ComposioIntegration> filtered(const std::vector<ComposioIntegration>& list,
                                          const QString& searchText, bool activeOnly)
{
    const QString query = searchText.trimmed();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<ComposioIntegration> kept;
    for (const ComposioIntegration& integration : list) {
        if (activeOnly && integration.status == ComposioIntegrationStatus::notConnected)
            continue;
        if (!query.isEmpty()) {
            // A locale-aware "contains": some window of the name compares equal to the query.
            bool found = false;
            const QString& name = integration.name;
            for (qsizetype start = 0; !found && start + query.size() <= name.size(); ++start)
                found = collator.compare(QStringView(name).mid(start, query.size()), query) == 0;
            if (!found)
                continue;
        }
        kept.push_back(integration);
    }
    return kept;
}

bool showsInSettingsSection(ComposioIntegrationStatus status)
{
    return status == ComposioIntegrationStatus::connected ||
           status == ComposioIntegrationStatus::needsReconnect;
}

QUrl remoteLogo(const std::optional<QUrl>& logoURL)
{
    if (!logoURL || !logoURL->isValid() || logoURL->scheme() != QLatin1String("https") ||
        logoURL->host().isEmpty())
        return {};
    return *logoURL;
}

} // namespace plumora::IntegrationsPane
