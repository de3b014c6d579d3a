#include "PlumoraApp/Voice/RealtimeVoicePillState.h"

#include "PlumoraApp/Voice/VoiceLevelBarsLook.h"
#include "PlumoraApp/Voice/VoiceOverlayModel.h"

#include <chrono>

namespace plumora {

RealtimeVoicePillState::RealtimeVoicePillState(QObject* parent) : QObject(parent) {}

RealtimeVoicePillState::~RealtimeVoicePillState() = default;

void RealtimeVoicePillState::setVoice(VoiceOverlayModel* voice)
{
    if (m_voice == voice)
        return;
    if (m_voice)
        disconnect(m_voice, nullptr, this, nullptr);
    m_voice = voice;
    m_ticks.reset();
    if (m_voice) {
        connect(m_voice, &VoiceOverlayModel::changed, this, &RealtimeVoicePillState::followVoice);
        connect(m_voice, &VoiceOverlayModel::inputLevelChanged, this, &RealtimeVoicePillState::barsChanged);
        m_ticks = std::make_unique<ClockTimer>(m_voice->clock());
        // The pill's timer starts when the pill is made.
        m_connectedAt = m_voice->clock().now();
        m_connected = m_voice->surfaceConnected();
    }
    Q_EMIT voiceChanged();
    Q_EMIT connectedChanged();
    Q_EMIT barsChanged();
    Q_EMIT elapsedChanged();
}

void RealtimeVoicePillState::componentComplete()
{
    m_complete = true;
    syncTicking();
}

void RealtimeVoicePillState::followVoice()
{
    const bool now = m_voice && m_voice->surfaceConnected();
    if (now == m_connected)
        return;
    m_connected = now;
    // Every reconnection starts the count again; a drop keeps it.
    if (now)
        m_connectedAt = m_voice->clock().now();
    else if (m_expanded) {
        m_expanded = false;
        Q_EMIT expandedChanged();
    }
    Q_EMIT connectedChanged();
    Q_EMIT elapsedChanged();
    syncTicking();
}

void RealtimeVoicePillState::setReduceMotion(bool reduceMotion)
{
    if (m_reduceMotion == reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    Q_EMIT barsChanged();
}

void RealtimeVoicePillState::setExpanded(bool expanded)
{
    expanded = expanded && m_connected;
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    Q_EMIT expandedChanged();
    Q_EMIT elapsedChanged();
    syncTicking();
}

QList<qreal> RealtimeVoicePillState::barHeights() const
{
    const auto bars = VoiceLevelBarsLook::bars(m_voice ? m_voice->inputLevel() : 0, m_reduceMotion);
    return {bars.heights[0], bars.heights[1], bars.heights[2]};
}

double RealtimeVoicePillState::barOpacity() const
{
    return VoiceLevelBarsLook::bars(m_voice ? m_voice->inputLevel() : 0, m_reduceMotion).opacity;
}

QString RealtimeVoicePillState::elapsedText() const
{
    if (!m_voice || !m_connectedAt.isValid())
        return elapsedText(0);
    return elapsedText(m_connectedAt.secsTo(m_voice->clock().now()));
}

QString RealtimeVoicePillState::elapsedText(qint64 seconds)
{
    seconds = std::max<qint64>(seconds, 0);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 % 60;
    const QString secs = QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(secs);
    return QStringLiteral("%1:%2").arg(minutes).arg(secs);
}

void RealtimeVoicePillState::syncTicking()
{
    if (!m_ticks)
        return;
    if (m_complete && m_connected && m_expanded) {
        if (!m_ticks->isActive())
            m_ticks->startRepeating(std::chrono::seconds(1), [this] { Q_EMIT elapsedChanged(); });
    } else {
        m_ticks->stop();
    }
}

} // namespace plumora
