#include "PlumoraApp/Voice/RealtimeVoiceWaveformState.h"

#include "PlumoraApp/Voice/VoiceOverlayModel.h"
#include "PlumoraApp/Voice/VoiceWaveformComet.h"
#include "PlumoraAppSupport/ReferenceDate.h"

#include <chrono>

namespace plumora {

namespace {

constexpr double trumpetWidth = 112;
constexpr double liveWidth = 368;
constexpr double connectingWidth = 76;
// The padding, spacing and stop button round the band.
constexpr double chromeWidth = 16 + 10 + 26 + 7;
constexpr auto frameInterval = std::chrono::microseconds(1'000'000 / 30);

QVariantList strokes(const std::vector<VoiceWaveformComet::Segment>& segments, const QRectF& rect)
{
    QVariantList out;
    for (const VoiceWaveformComet::Segment& segment : segments)
        out.append(QVariant::fromValue(VoiceWaveformComet::outlinePoints(rect, segment)));
    return out;
}

} // namespace

RealtimeVoiceWaveformState::RealtimeVoiceWaveformState(QObject* parent) : QObject(parent) {}

RealtimeVoiceWaveformState::~RealtimeVoiceWaveformState() = default;

void RealtimeVoiceWaveformState::setVoice(VoiceOverlayModel* voice)
{
    if (m_voice == voice)
        return;
    if (m_voice)
        disconnect(m_voice, nullptr, this, nullptr);
    m_voice = voice;
    m_frames.reset();
    if (m_voice) {
        connect(m_voice, &VoiceOverlayModel::changed, this, &RealtimeVoiceWaveformState::update);
        connect(m_voice, &VoiceOverlayModel::inputLevelChanged, this,
                &RealtimeVoiceWaveformState::levelChanged);
        m_frames = std::make_unique<ClockTimer>(m_voice->clock());
    }
    update();
}

void RealtimeVoiceWaveformState::setTrumpetMode(bool trumpetMode)
{
    if (m_trumpetMode == trumpetMode)
        return;
    m_trumpetMode = trumpetMode;
    update();
}

void RealtimeVoiceWaveformState::setReduceMotion(bool reduceMotion)
{
    if (m_reduceMotion == reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    update();
    Q_EMIT levelChanged();
}

void RealtimeVoiceWaveformState::componentComplete()
{
    m_complete = true;
    update();
}

bool RealtimeVoiceWaveformState::live() const
{
    return m_trumpetMode || (m_voice && m_voice->realtimeConnected());
}

double RealtimeVoiceWaveformState::capsuleWidth() const
{
    if (m_trumpetMode)
        return trumpetWidth;
    return live() ? liveWidth : connectingWidth;
}

double RealtimeVoiceWaveformState::waveformWidth() const
{
    return (m_trumpetMode ? trumpetWidth : liveWidth) - chromeWidth;
}

bool RealtimeVoiceWaveformState::cometRunning() const
{
    return m_complete && m_voice && !live() && !m_reduceMotion;
}

bool RealtimeVoiceWaveformState::waveformActive() const
{
    return !m_reduceMotion && m_voice && m_voice->realtimeActive();
}

double RealtimeVoiceWaveformState::waveformLevel() const
{
    if (m_reduceMotion)
        return reducedMotionLevel;
    return m_voice ? m_voice->inputLevel() : 0;
}

void RealtimeVoiceWaveformState::update()
{
    Q_EMIT changed();
    if (!m_frames)
        return;
    if (!cometRunning()) {
        m_frames->stop();
        if (!m_tail.isEmpty() || !m_head.isEmpty()) {
            m_tail.clear();
            m_head.clear();
            Q_EMIT cometChanged();
        }
        return;
    }
    if (!m_frames->isActive()) {
        drawComet();
        m_frames->startRepeating(frameInterval, [this] { drawComet(); });
    }
}

void RealtimeVoiceWaveformState::drawComet()
{
    const double seconds = ReferenceDate(m_voice->clock().now()).secondsSinceReference();
    const double phase = VoiceWaveformComet::phaseAt(seconds);
    // Inset half a point on every edge, so the 2-point stroke stays inside the capsule.
    const QRectF rect(0.5, 0.5, connectingWidth - 1, capsuleHeight - 1);
    m_tail = strokes(VoiceWaveformComet::tailSegments(phase), rect);
    m_head = strokes(VoiceWaveformComet::headSegments(phase), rect);
    Q_EMIT cometChanged();
}

} // namespace plumora
