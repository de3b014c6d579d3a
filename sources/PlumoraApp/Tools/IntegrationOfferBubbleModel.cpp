#include "PlumoraApp/Tools/IntegrationOfferBubbleModel.h"

#include "PlumoraApp/Tools/IntegrationsSession.h"

namespace plumora {

IntegrationOfferBubbleModel::IntegrationOfferBubbleModel(IntegrationsSession& session, QObject* parent)
    : QObject(parent), m_session(session)
{
    connect(&session, &IntegrationsSession::offerPhaseChanged, this, &IntegrationOfferBubbleModel::changed);
    connect(&session, &IntegrationsSession::justConnectedSlugChanged, this,
            &IntegrationOfferBubbleModel::changed);
    connect(&session, &IntegrationsSession::integrationsChanged, this, &IntegrationOfferBubbleModel::changed);
}

QString IntegrationOfferBubbleModel::content() const
{
    switch (m_session.offerPhase().kind) {
    case IntegrationsSession::OfferPhase::Kind::offering:
        return QStringLiteral("offering");
    case IntegrationsSession::OfferPhase::Kind::awaitingOAuth:
        return QStringLiteral("awaitingOAuth");
    case IntegrationsSession::OfferPhase::Kind::idle:
        break;
    }
    return m_session.justConnectedSlug() ? QStringLiteral("connected") : QString();
}

QString IntegrationOfferBubbleModel::slug() const
{
    if (m_session.offerPhase().kind != IntegrationsSession::OfferPhase::Kind::idle)
        return m_session.offerPhase().slug;
    return m_session.justConnectedSlug().value_or(QString());
}

QString IntegrationOfferBubbleModel::title() const
{
    const QString shown = content();
    if (shown.isEmpty())
        return {};
    const QString name = m_session.displayName(slug());
    if (shown == QLatin1String("offering"))
        return QStringLiteral("Connect ") + name + QLatin1Char('?');
    if (shown == QLatin1String("awaitingOAuth"))
        return QStringLiteral("Finishing connection\u2026");
    return name + QStringLiteral(" connected!");
}

QUrl IntegrationOfferBubbleModel::remoteLogo() const
{
    const std::optional<ComposioIntegration> listed = m_session.integration(slug());
    // Pictures from elsewhere load over https only.
    if (!listed || !listed->logoURL || listed->logoURL->scheme() != QLatin1String("https"))
        return {};
    return *listed->logoURL;
}

void IntegrationOfferBubbleModel::answerNo()
{
    m_session.answerNo();
}

void IntegrationOfferBubbleModel::answerNotNow()
{
    m_session.answerNotNow();
}

void IntegrationOfferBubbleModel::answerYes()
{
    m_session.answerYes();
}

} // namespace plumora
