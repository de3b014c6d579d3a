#include "PlumoraApp/Companion/CompanionAnimationParts.h"

namespace plumora {

CompanionAnimationParts::CompanionAnimationParts(Parts parts, QObject* parent)
    : QObject(parent), m_services{parts.scene,  parts.playback, parts.resolution, parts.clock,
                                  parts.random, parts.chat,     m_neighbours},
      m_reactions(m_services, this), m_landings(m_services, m_reactions, this),
      m_moments(m_services, m_reactions, this), m_notch(m_services, this), m_activities(m_services, this),
      m_mixedBeats(m_services, this),
      m_conversation({.services = m_services, .activities = m_activities, .chat = parts.chat}, this),
      m_dance(m_services, parts.diagnostics, this), m_performance({.services = m_services,
                                                                   .reactions = m_reactions,
                                                                   .activities = m_activities,
                                                                   .conversation = m_conversation}),
      m_viewTransaction(this)
{
}

} // namespace plumora
