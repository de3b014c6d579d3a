#include "PlumoraApp/Voice/VoiceTrumpetSlide.h"

#include "PlumoraApp/Voice/VoiceOverlayModel.h"

namespace plumora {

VoiceTrumpetSlide::VoiceTrumpetSlide(QObject* parent) : QObject(parent) {}

VoiceTrumpetSlide::~VoiceTrumpetSlide() = default;

void VoiceTrumpetSlide::setVoice(VoiceOverlayModel* voice)
{
    if (m_voice == voice)
        return;
    if (m_voice)
        disconnect(m_voice, nullptr, this, nullptr);
    m_voice = voice;
    m_slide.reset();
    m_watch.reset();
    if (m_voice) {
        m_slide = std::make_unique<ClockTimer>(m_voice->clock());
        m_watch = std::make_unique<ClockTimer>(m_voice->clock());
        connect(m_voice, &VoiceOverlayModel::changed, this, &VoiceTrumpetSlide::noteListening);
    }
    Q_EMIT changed();
    if (m_appeared)
        watchConnection();
}

void VoiceTrumpetSlide::componentComplete()
{
    appear();
}

void VoiceTrumpetSlide::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT changed();
    if (!m_appeared)
        return;
    if (active)
        beginRise();
    else
        beginRetract();
}

void VoiceTrumpetSlide::setReduceMotion(bool reduceMotion)
{
    if (m_reduceMotion == reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    Q_EMIT changed();
}

void VoiceTrumpetSlide::slideTo(double offset, bool animated)
{
    m_riseOffset = offset;
    m_slideMilliseconds = animated && !m_reduceMotion ? int(slideDuration.count()) : 0;
    Q_EMIT changed();
    Q_EMIT slid();
}

void VoiceTrumpetSlide::appear()
{
    if (m_appeared || !m_voice)
        return;
    m_appeared = true;
    Q_EMIT shown();
    if (m_voice->realtimeConnected()) {
        m_risen = true;
        m_sessionConnected = true;
        slideTo(0, false);
        return;
    }
    // The first showing rises whatever `isActive` holds.
    beginRise();
    watchConnection();
}

void VoiceTrumpetSlide::beginRise()
{
    ++m_generation;
    if (m_risen)
        return;
    if (m_reduceMotion) {
        m_slide->stop();
        m_risen = true;
        slideTo(0, false);
        return;
    }
    slideTo(0, true);
    // The rise's end sets the flag whatever came since; a retract clears it again.
    m_slide->start(slideDuration, [this] {
        if (m_riseOffset != 0)
            return;
        m_risen = true;
        Q_EMIT changed();
    });
}

void VoiceTrumpetSlide::beginRetract()
{
    const std::uint64_t generation = ++m_generation;
    m_risen = false;
    slideTo(hiddenOffset, true);
    if (m_reduceMotion) {
        m_slide->stop();
        Q_EMIT retracted();
        return;
    }
    m_slide->start(slideDuration, [this, generation] {
        if (generation == m_generation)
            Q_EMIT retracted();
    });
}

void VoiceTrumpetSlide::watchConnection()
{
    if (!m_watch || m_sessionConnected)
        return;
    const auto check = [this] {
        if (m_sessionConnected || !m_voice) {
            m_watch->stop();
            return;
        }
        if (!m_voice->realtimeConnected())
            return;
        m_watch->stop();
        m_sessionConnected = true;
        Q_EMIT changed();
    };
    m_watch->startRepeating(connectionWatchInterval, check);
}

void VoiceTrumpetSlide::noteListening()
{
    if (!m_appeared || m_sessionConnected || !m_voice)
        return;
    if (m_voice->listening() && m_voice->realtimeConnected()) {
        m_watch->stop();
        m_sessionConnected = true;
        Q_EMIT changed();
    }
}

} // namespace plumora
