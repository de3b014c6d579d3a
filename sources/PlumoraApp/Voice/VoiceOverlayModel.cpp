#include "PlumoraApp/Voice/VoiceOverlayModel.h"

#include "PlumoraApp/DesignSystem/PlumoraViewClock.h"

namespace plumora {

VoiceOverlayModel::VoiceOverlayModel(Clock& clock, Ends ends, QUrl trumpetImage, QObject* parent)
    : QObject(parent), m_clock(clock), m_ends(std::move(ends)),
      m_viewClock(new PlumoraViewClock(clock, this)), m_trumpetImage(std::move(trumpetImage))
{
}

VoiceOverlayModel::~VoiceOverlayModel() = default;

void VoiceOverlayModel::setFlags(const Flags& flags)
{
    if (m_flags == flags)
        return;
    m_flags = flags;
    Q_EMIT changed();
}

void VoiceOverlayModel::setInputLevel(double level)
{
    if (m_inputLevel == level)
        return;
    m_inputLevel = level;
    Q_EMIT inputLevelChanged();
}

void VoiceOverlayModel::endVoiceSessionSurface()
{
    if (m_ends.voiceSessionSurface)
        m_ends.voiceSessionSurface();
}

void VoiceOverlayModel::endRealtimeVoiceSession()
{
    if (m_ends.realtimeVoiceSession)
        m_ends.realtimeVoiceSession();
}

} // namespace plumora
