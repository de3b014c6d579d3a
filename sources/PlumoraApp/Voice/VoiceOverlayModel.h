#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class Clock;
class PlumoraViewClock;

// What the desktop's voice views (the pill, the listening waveform, the trumpet) read of the
// voice conversation, and the two ways they ask to end it. The composition keeps the flags in
// step with the voice session surface and the realtime conversation, and joins the two requests
// to them. Main thread.
class VoiceOverlayModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_MOC_INCLUDE("PlumoraApp/DesignSystem/PlumoraViewClock.h")
    // Either voice session runs, and whether it is connected (the pill follows these).
    Q_PROPERTY(bool surfaceActive READ surfaceActive NOTIFY changed)
    Q_PROPERTY(bool surfaceConnected READ surfaceConnected NOTIFY changed)
    // The realtime conversation with the agent (the waveform and the trumpet follow these).
    Q_PROPERTY(bool realtimeActive READ realtimeActive NOTIFY changed)
    Q_PROPERTY(bool realtimeConnected READ realtimeConnected NOTIFY changed)
    // The conversation is listening to the user.
    Q_PROPERTY(bool listening READ listening NOTIFY changed)
    // The microphone's level, 0 at silence.
    Q_PROPERTY(double inputLevel READ inputLevel NOTIFY inputLevelChanged)
    // The injected clock, for the waveform's drift.
    Q_PROPERTY(plumora::PlumoraViewClock* viewClock READ viewClock CONSTANT)
    // The trumpet figure's picture; empty when the program has none (the figure stays empty).
    Q_PROPERTY(QUrl trumpetImage READ trumpetImage CONSTANT)

public:
    struct Flags
    {
        bool surfaceActive = false;
        bool surfaceConnected = false;
        bool realtimeActive = false;
        bool realtimeConnected = false;
        bool listening = false;

        bool operator==(const Flags&) const = default;
    };

    explicit VoiceOverlayModel(Clock& clock, QUrl trumpetImage = {}, QObject* parent = nullptr);
    ~VoiceOverlayModel() override;

    Clock& clock() const { return m_clock; }
    bool surfaceActive() const { return m_flags.surfaceActive; }
    bool surfaceConnected() const { return m_flags.surfaceConnected; }
    bool realtimeActive() const { return m_flags.realtimeActive; }
    bool realtimeConnected() const { return m_flags.realtimeConnected; }
    bool listening() const { return m_flags.listening; }
    double inputLevel() const { return m_inputLevel; }
    PlumoraViewClock* viewClock() const { return m_viewClock; }
    QUrl trumpetImage() const { return m_trumpetImage; }

    void setFlags(const Flags& flags);
    void setInputLevel(double level);

    Q_INVOKABLE void endVoiceSessionSurface() { Q_EMIT voiceSessionSurfaceEndRequested(); }
    Q_INVOKABLE void endRealtimeVoiceSession() { Q_EMIT realtimeVoiceSessionEndRequested(); }

Q_SIGNALS:
    void changed();
    void inputLevelChanged();
    // Whichever voice session runs is to end; nothing when none does.
    void voiceSessionSurfaceEndRequested();
    // The realtime conversation is to end; nothing when none runs.
    void realtimeVoiceSessionEndRequested();

private:
    Clock& m_clock;
    Flags m_flags;
    double m_inputLevel = 0;
    PlumoraViewClock* m_viewClock;
    QUrl m_trumpetImage;
};

} // namespace plumora
