#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class CompanionConversationBeats;
class CompanionSceneModel;
class RealtimeVoiceController;

// The developer tab's "Conversation Gestures" card: previews the figure's listening, thinking
// and talking beats without a chat request, and stops them; and opens a real voice conversation
// with the selected companion. The beats own the preview's timing and its restore; the card only
// chooses the beat. Main thread.
class DeveloperConversationGesturesCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the developer page's parts")
    // The selected companion's manifest declares conversation overlays: the six beat tiles work.
    Q_PROPERTY(bool gestureDataAvailable READ gestureDataAvailable NOTIFY gestureDataAvailableChanged)
    // The header's note, which says why the tiles are off when they are.
    Q_PROPERTY(QString note READ note NOTIFY gestureDataAvailableChanged)
    // Realtime voice is built (its feature is on): the "Realtime" tile shows.
    Q_PROPERTY(bool realtimeVoiceAvailable READ realtimeVoiceAvailable CONSTANT)

public:
    // All outlive the card.
    struct Parts
    {
        CompanionConversationBeats& beats;
        const CompanionSceneModel& scene;
        // None while realtime voice is off: the card then offers no conversation.
        RealtimeVoiceController* realtimeVoice = nullptr;
    };

    explicit DeveloperConversationGesturesCardModel(const Parts& parts, QObject* parent = nullptr);

    bool gestureDataAvailable() const;
    bool realtimeVoiceAvailable() const { return m_parts.realtimeVoice != nullptr; }
    QString note() const;

    // Starts the preview of a conversation state by its raw name ("listening", "talkingSad");
    // an unknown name or a companion without gesture data starts nothing.
    Q_INVOKABLE void startPreview(const QString& state);
    // Ends any preview and restores the idle pose; harmless when none runs.
    Q_INVOKABLE void stopPreview();
    // Opens a realtime voice conversation with the selected companion, as the voice chord does
    // when none is on.
    Q_INVOKABLE void startRealtimeSession();

Q_SIGNALS:
    void gestureDataAvailableChanged();

private:
    Parts m_parts;
};

} // namespace plumora
