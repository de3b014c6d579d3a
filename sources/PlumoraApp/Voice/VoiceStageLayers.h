#pragma once

#include "PlumoraCore/Stage/DesktopStageContent.h"

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class DesktopCompanionStageState;
class VoiceOverlayModel;

// The voice's two layers of the desktop stage: the pill beside the companion while either voice
// session runs, and the trumpet in the stage's corner that stands in for it while a companion
// that answers through it holds a realtime conversation. The pill keeps the place where it
// appeared, taken from the stage's evaluation, and moves by the drags it reports. Main thread.
class VoiceStageLayers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // What the pill and the trumpet show of the conversation.
    Q_PROPERTY(plumora::VoiceOverlayModel* voice READ voice CONSTANT)
    // The trumpet stands in for the pill.
    Q_PROPERTY(bool trumpetStandsIn READ trumpetStandsIn NOTIFY changed)
    // The pill's centre on the stage, and whether it grows to the right.
    Q_PROPERTY(QPointF pillCenter READ pillCenter NOTIFY pillPlaceChanged)
    Q_PROPERTY(bool pillGrowsTrailing READ pillGrowsTrailing NOTIFY pillPlaceChanged)

public:
    // What the layers follow of the voice.
    struct Session
    {
        bool realtimeActive = false;
        bool speechCaptureActive = false;
        // The selected companion answers a realtime conversation through the trumpet.
        bool packUsesTrumpet = false;

        bool operator==(const Session&) const = default;
    };

    // Both outlive the layers.
    struct Parts
    {
        VoiceOverlayModel& voice;
        const DesktopCompanionStageState& stage;
    };

    explicit VoiceStageLayers(Parts parts, QObject* parent = nullptr);

    VoiceOverlayModel* voice() const { return &m_voice; }
    const Session& session() const { return m_session; }
    void setSession(const Session& session);

    bool trumpetStandsIn() const { return m_session.realtimeActive && m_session.packUsesTrumpet; }
    // The layers are mounted: the pill while a session runs that the trumpet does not take; the
    // trumpet while it stands in and until it has retracted.
    bool pillShown() const;
    bool trumpetShown() const { return trumpetStandsIn() || m_trumpetVisible; }

    QPointF pillCenter() const { return m_pillCenter; }
    bool pillGrowsTrailing() const { return m_pillGrowsTrailing; }

    Q_INVOKABLE void pillDragChanged(double dx, double dy);
    Q_INVOKABLE void pillDragEnded(double dx, double dy);
    // The trumpet reports that it showed, and that it retracted.
    Q_INVOKABLE void setTrumpetVisible(bool visible);

Q_SIGNALS:
    // The session, or the trumpet's being on screen, changed.
    void changed();
    void pillPlaceChanged();

private:
    // Freezes or forgets the pill's place as it comes or goes, and places it on the stage.
    void placePill();

    VoiceOverlayModel& m_voice;
    const DesktopCompanionStageState& m_stage;
    Session m_session;
    bool m_trumpetVisible = false;
    bool m_pillWasShown = false;
    DesktopStageContent::VoicePillPlacement m_pill;
    QPointF m_pillCenter;
    bool m_pillGrowsTrailing = true;
};

} // namespace plumora
