#include "PlumoraApp/Menu/Pages/Integrations/IntegrationsPageModel.h"

#include "PlumoraApp/Menu/Pages/Integrations/IntegrationsPaneRules.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Tools/IntegrationsSession.h"
#include "PlumoraAppSupport/Published.h"

namespace plumora {

namespace {
QString actionName(IntegrationsPane::Action action)
{
    switch (action) {
    case IntegrationsPane::Action::connect:
        return QStringLiteral("connect");
    case IntegrationsPane::Action::connecting:
        return QStringLiteral("connecting");
    case IntegrationsPane::Action::disconnect:
        return QStringLiteral("disconnect");
    case IntegrationsPane::Action::reconnect:
        break;
    }
    return QStringLiteral("reconnect");
}

QString contentName(IntegrationsPane::Content content)
{
    switch (content) {
    case IntegrationsPane::Content::loading:
        return QStringLiteral("loading");
    case IntegrationsPane::Content::error:
        return QStringLiteral("error");
    case IntegrationsPane::Content::empty:
        return QStringLiteral("empty");
    case IntegrationsPane::Content::rows:
        break;
    }
    return QStringLiteral("rows");
}
} // namespace

IntegrationsPageModel::IntegrationsPageModel(Parts parts, QObject* parent)
    : QObject(parent), m_session(parts.session), m_settings(parts.settings), m_brand(std::move(parts.brand))
{
    for (const auto signal :
         {&IntegrationsSession::integrationsChanged, &IntegrationsSession::isLoadingChanged,
          &IntegrationsSession::lastErrorChanged, &IntegrationsSession::unavailableChanged})
        connect(&m_session, signal, this, &IntegrationsPageModel::listChanged);
    connect(&m_settings, &AppSettingsModel::featureFlagsChanged, this,
            &IntegrationsPageModel::enabledChanged);
}

IntegrationsPageModel::~IntegrationsPageModel() = default;

bool IntegrationsPageModel::enabled() const
{
    return m_settings.featureFlags().composio == PlumoraFeatureAvailability::enabled;
}

IntegrationLogo IntegrationsPageModel::logoOf(const QString& slug, const std::optional<QUrl>& logoURL) const
{
    IntegrationLogo logo{.slug = slug};
    if (const std::optional<QString>& file = m_brand.integrationIconFile(slug))
        logo.iconSource = QUrl::fromLocalFile(*file);
    else
        logo.remoteLogo = IntegrationsPane::remoteLogo(logoURL);
    return logo;
}

QList<IntegrationLogo> IntegrationsPageModel::activeLogos() const
{
    QList<IntegrationLogo> logos;
    for (const ComposioIntegration& integration : m_session.integrations())
        if (IntegrationsPane::showsInSettingsSection(integration.status))
            logos.append(logoOf(integration.slug, integration.logoURL));
    return logos;
}

QString IntegrationsPageModel::unavailableNote() const
{
    return m_session.unavailable() ? IntegrationsPane::errorSentence(ComposioServiceError::unavailable())
                                   : QString();
}

void IntegrationsPageModel::setRoutePresented(bool presented)
{
    if (!published::assignValue(m_routePresented, presented))
        return;
    if (presented) {
        // The page opens with an empty search and every integration listed.
        m_searchText.clear();
        m_showActiveOnly = false;
        Q_EMIT filterChanged();
        Q_EMIT listChanged();
    }
    Q_EMIT routePresentedChanged();
}

void IntegrationsPageModel::setSearchText(const QString& text)
{
    if (published::assignValue(m_searchText, text)) {
        Q_EMIT filterChanged();
        Q_EMIT listChanged();
    }
}

void IntegrationsPageModel::setShowActiveOnly(bool activeOnly)
{
    if (published::assignValue(m_showActiveOnly, activeOnly)) {
        Q_EMIT filterChanged();
        Q_EMIT listChanged();
    }
}

QString IntegrationsPageModel::content() const
{
    const auto& list = m_session.integrations();
    return contentName(
        IntegrationsPane::content(m_session.isLoading(), m_session.lastError().has_value(), list.empty(),
                                  IntegrationsPane::filtered(list, m_searchText, m_showActiveOnly).empty()));
}

QString IntegrationsPageModel::errorSentence() const
{
    const std::optional<ComposioServiceError>& error = m_session.lastError();
    return error ? IntegrationsPane::errorSentence(*error) : QString();
}

bool IntegrationsPageModel::canRetry() const
{
    return !m_session.unavailable();
}

QList<IntegrationRow> IntegrationsPageModel::rows() const
{
    QList<IntegrationRow> list;
    for (const ComposioIntegration& integration :
         IntegrationsPane::filtered(m_session.integrations(), m_searchText, m_showActiveOnly)) {
        const IntegrationsPane::StatusLook look = IntegrationsPane::statusLook(integration.status);
        list.append({.slug = integration.slug,
                     .name = integration.name,
                     .logo = logoOf(integration.slug, integration.logoURL),
                     .pillTitle = look.pillTitle,
                     .pillTint = look.pillTint.value_or(QColor()),
                     .pillActive = look.pillActive,
                     .action = actionName(look.action),
                     .actionTitle = look.actionTitle,
                     .actionTint = look.actionTint,
                     .destructive = look.destructive});
    }
    return list;
}

void IntegrationsPageModel::present()
{
    if (enabled())
        setRoutePresented(true);
}

void IntegrationsPageModel::refreshIfEnabled()
{
    if (enabled())
        m_session.startRefresh();
}

void IntegrationsPageModel::act(const QString& slug)
{
    if (!enabled())
        return;
    const std::optional<ComposioIntegration> integration = m_session.integration(slug);
    if (!integration)
        return;
    switch (IntegrationsPane::statusLook(integration->status).action) {
    case IntegrationsPane::Action::connect:
    case IntegrationsPane::Action::reconnect:
        m_session.beginConnect(slug, false);
        break;
    case IntegrationsPane::Action::disconnect:
        m_session.disconnect(slug);
        break;
    case IntegrationsPane::Action::connecting:
        break;
    }
}

} // namespace plumora
