#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class VoiceOverlayModel;

// The voice pill's own state: which content shows, the level bars, whether the live pill is
// expanded, and the elapsed time since it last connected, counted on the injected clock. The
// timer text ticks once a second, and only while it shows.
class RealtimeVoicePillState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_MOC_INCLUDE("PlumoraApp/Voice/VoiceOverlayModel.h")
    Q_PROPERTY(plumora::VoiceOverlayModel* voice READ voice WRITE setVoice NOTIFY voiceChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY barsChanged)
    // The live content shows (else the connecting one).
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    // Live only: the timer and the stop button show.
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    Q_PROPERTY(QList<qreal> barHeights READ barHeights NOTIFY barsChanged)
    Q_PROPERTY(double barOpacity READ barOpacity NOTIFY barsChanged)
    Q_PROPERTY(QDateTime connectedAt READ connectedAt NOTIFY elapsedChanged)
    // "0:05", "12:40", "1:02:03".
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedChanged)

public:
    explicit RealtimeVoicePillState(QObject* parent = nullptr);
    ~RealtimeVoicePillState() override;

    VoiceOverlayModel* voice() const { return m_voice; }
    void setVoice(VoiceOverlayModel* voice);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduceMotion);
    bool connected() const { return m_connected; }
    bool expanded() const { return m_expanded; }
    // Ignored while connecting: only the live pill expands.
    void setExpanded(bool expanded);
    QList<qreal> barHeights() const;
    double barOpacity() const;
    QDateTime connectedAt() const { return m_connectedAt; }
    QString elapsedText() const;

    static QString elapsedText(qint64 seconds);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void voiceChanged();
    void connectedChanged();
    void expandedChanged();
    void barsChanged();
    void elapsedChanged();

private:
    void followVoice();
    void syncTicking();

    QPointer<VoiceOverlayModel> m_voice;
    bool m_reduceMotion = false;
    bool m_connected = false;
    bool m_expanded = false;
    bool m_complete = false;
    QDateTime m_connectedAt;
    std::unique_ptr<ClockTimer> m_ticks;
};

} // namespace plumora
