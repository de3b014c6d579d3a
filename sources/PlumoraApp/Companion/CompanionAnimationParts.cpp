#include "PlumoraApp/Companion/CompanionAnimationParts.h"

namespace plumora {

CompanionAnimationParts::CompanionAnimationParts(CompanionSceneModel& scene, CompanionPlaybackModel& playback,
                                                 CompanionAnimationResolution& resolution,
                                                 DesktopChatModel& chat, Clock& clock, RandomSource& random,
                                                 PlumoraDiagnosticsStore* diagnostics, QObject* parent)
    : QObject(parent), m_services{scene, playback, resolution, clock, random, chat, m_neighbours},
      m_reactions(m_services, this), m_landings(m_services, m_reactions, this),
      m_moments(m_services, m_reactions, this), m_notch(m_services, this), m_activities(m_services, this),
      m_mixedBeats(m_services, this), m_conversation(m_services, m_activities, chat, this),
      m_dance(m_services, diagnostics, this),
      m_performance(m_services, m_reactions, m_activities, m_conversation), m_viewTransaction(this)
{
}

} // namespace plumora
