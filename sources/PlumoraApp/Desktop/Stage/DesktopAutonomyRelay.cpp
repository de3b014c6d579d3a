#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRelay.h"

namespace plumora {

DesktopAutonomyRelay::Joined::Joined(DesktopAutonomyRelay& relay, DesktopAutonomy& autonomy)
    : m_relay(relay), m_previous(relay.m_autonomy)
{
    relay.m_autonomy = &autonomy;
}

DesktopAutonomyRelay::Joined::~Joined()
{
    m_relay.m_autonomy = m_previous;
}

QStringList DesktopAutonomyRelay::landingReactionCandidates(DesktopLandingResponseContext context) const
{
    return m_autonomy ? m_autonomy->landingReactionCandidates(context) : QStringList();
}

std::optional<QString> DesktopAutonomyRelay::resolvedLandingCommentary(const std::optional<QString>& line)
{
    return m_autonomy ? m_autonomy->resolvedLandingCommentary(line) : std::nullopt;
}

bool DesktopAutonomyRelay::allowsAmbientSpeech(const QString& line) const
{
    return m_autonomy && m_autonomy->allowsAmbientSpeech(line);
}

std::optional<CompanionAnimationPlayback> DesktopAutonomyRelay::quietPerchPlayback() const
{
    return m_autonomy ? m_autonomy->quietPerchPlayback() : std::nullopt;
}

CompanionContextCategory DesktopAutonomyRelay::currentContextCategory() const
{
    return m_autonomy ? m_autonomy->currentContextCategory() : CompanionContextCategory::unknown;
}

} // namespace plumora
