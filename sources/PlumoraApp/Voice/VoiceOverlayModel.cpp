#include "PlumoraApp/Voice/VoiceOverlayModel.h"

#include "PlumoraApp/DesignSystem/PlumoraViewClock.h"

namespace plumora {

VoiceOverlayModel::VoiceOverlayModel(Clock& clock, QUrl trumpetImage, QObject* parent)
    : QObject(parent), m_clock(clock), m_viewClock(new PlumoraViewClock(clock, this)),
      m_trumpetImage(std::move(trumpetImage))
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

} // namespace plumora
