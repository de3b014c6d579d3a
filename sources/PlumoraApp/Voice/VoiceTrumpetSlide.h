#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>

namespace plumora {

class VoiceOverlayModel;

// The voice trumpet's slide: it rises into its box while active and retracts when not, each
// over a second on the injected clock, and tells its host when it first shows and when a
// retract has finished. A newer slide takes over from wherever the figure stands; a retract
// it overtook never reports. The figure's offset animates in the view toward `riseOffset`
// over `slideMilliseconds` each time it reports `slid`.
class VoiceTrumpetSlide : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_MOC_INCLUDE("PlumoraApp/Voice/VoiceOverlayModel.h")
    Q_PROPERTY(plumora::VoiceOverlayModel* voice READ voice WRITE setVoice NOTIFY changed)
    Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    // Where the figure is headed: 0 risen, 280 hidden below the box.
    Q_PROPERTY(double riseOffset READ riseOffset NOTIFY changed)
    // How long the move toward `riseOffset` takes, and whether it eases out (rising) or in.
    Q_PROPERTY(int slideMilliseconds READ slideMilliseconds NOTIFY changed)
    Q_PROPERTY(bool rising READ rising NOTIFY changed)
    Q_PROPERTY(bool trumpetRisen READ trumpetRisen NOTIFY changed)
    Q_PROPERTY(bool sessionConnected READ sessionConnected NOTIFY changed)
    Q_PROPERTY(bool showsWaveform READ showsWaveform NOTIFY changed)
    Q_PROPERTY(bool showsCancelTarget READ showsCancelTarget NOTIFY changed)

public:
    static constexpr double hiddenOffset = 280;
    static constexpr auto slideDuration = std::chrono::milliseconds(1000);
    static constexpr auto connectionWatchInterval = std::chrono::milliseconds(150);

    explicit VoiceTrumpetSlide(QObject* parent = nullptr);
    ~VoiceTrumpetSlide() override;

    VoiceOverlayModel* voice() const { return m_voice; }
    void setVoice(VoiceOverlayModel* voice);
    bool isActive() const { return m_active; }
    // After the first showing: true rises, false retracts.
    void setActive(bool active);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduceMotion);

    double riseOffset() const { return m_riseOffset; }
    int slideMilliseconds() const { return m_slideMilliseconds; }
    bool rising() const { return m_riseOffset == 0; }
    bool trumpetRisen() const { return m_risen; }
    bool sessionConnected() const { return m_sessionConnected; }
    bool showsWaveform() const { return m_risen && m_sessionConnected; }
    bool showsCancelTarget() const { return m_active && !showsWaveform(); }
    std::uint64_t slideGeneration() const { return m_generation; }

    void classBegin() override {}
    // The first showing: reports `shown`, then rises (at once when already connected).
    void componentComplete() override;

Q_SIGNALS:
    void changed();
    // The figure starts toward `riseOffset`, taking `slideMilliseconds` from where it stands.
    void slid();
    void shown();
    void retracted();

private:
    void appear();
    void beginRise();
    void beginRetract();
    void watchConnection();
    void noteListening();
    void slideTo(double offset, bool animated);

    QPointer<VoiceOverlayModel> m_voice;
    bool m_active = false;
    bool m_reduceMotion = false;
    bool m_appeared = false;
    double m_riseOffset = hiddenOffset;
    bool m_risen = false;
    bool m_sessionConnected = false;
    int m_slideMilliseconds = 0;
    std::uint64_t m_generation = 0;
    std::unique_ptr<ClockTimer> m_slide;
    std::unique_ptr<ClockTimer> m_watch;
};

} // namespace plumora
