#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class VoiceOverlayModel;

// The listening waveform's capsule: live or connecting, its width, and while a free-standing
// capsule connects (without reduce motion) the comet running round its border, redrawn at most
// 30 times a second on the injected clock. No timer runs in any other state.
class RealtimeVoiceWaveformState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_MOC_INCLUDE("PlumoraApp/Voice/VoiceOverlayModel.h")
    Q_PROPERTY(plumora::VoiceOverlayModel* voice READ voice WRITE setVoice NOTIFY changed)
    // The compact capsule under the trumpet: always live, no drags.
    Q_PROPERTY(bool trumpetMode READ trumpetMode WRITE setTrumpetMode NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    // 112 under the trumpet, 368 live, 76 connecting.
    Q_PROPERTY(double capsuleWidth READ capsuleWidth NOTIFY changed)
    // The waveform band's own width inside the capsule.
    Q_PROPERTY(double waveformWidth READ waveformWidth NOTIFY changed)
    Q_PROPERTY(bool cometRunning READ cometRunning NOTIFY changed)
    // The comet's strokes at the current frame: lists of outline points, one per piece.
    Q_PROPERTY(QVariantList tailStrokes READ tailStrokes NOTIFY cometChanged)
    Q_PROPERTY(QVariantList headStrokes READ headStrokes NOTIFY cometChanged)
    // What the waveform band is fed: still and at a low fixed level with reduce motion.
    Q_PROPERTY(bool waveformActive READ waveformActive NOTIFY changed)
    Q_PROPERTY(double waveformLevel READ waveformLevel NOTIFY levelChanged)

public:
    static constexpr double capsuleHeight = 40;
    static constexpr double reducedMotionLevel = 0.08;

    explicit RealtimeVoiceWaveformState(QObject* parent = nullptr);
    ~RealtimeVoiceWaveformState() override;

    VoiceOverlayModel* voice() const { return m_voice; }
    void setVoice(VoiceOverlayModel* voice);
    bool trumpetMode() const { return m_trumpetMode; }
    void setTrumpetMode(bool trumpetMode);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduceMotion);

    bool live() const;
    double capsuleWidth() const;
    double waveformWidth() const;
    bool cometRunning() const;
    QVariantList tailStrokes() const { return m_tail; }
    QVariantList headStrokes() const { return m_head; }
    bool waveformActive() const;
    double waveformLevel() const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();
    void cometChanged();
    void levelChanged();

private:
    void update();
    void drawComet();

    QPointer<VoiceOverlayModel> m_voice;
    bool m_trumpetMode = false;
    bool m_reduceMotion = false;
    bool m_complete = false;
    QVariantList m_tail;
    QVariantList m_head;
    std::unique_ptr<ClockTimer> m_frames;
};

} // namespace plumora
