#pragma once

#include <QObject>
#include <QString>

namespace plumora {

class AppSettingsModel;
class CompanionSpeakingPose;
class ChatTurnNoteCard;
class Clock;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopChatReplySpeech;

// The day's motivational note as the companion's answer to a message that asks for it (quests
// enabled): the note card comes up at once and the companion says the note; the card stays
// until the note is said, or as long as reading it takes when nothing is said. Main thread.
class DesktopMotivationalNoteAnswer : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        const AppSettingsModel& settings;
        // The conversation generation the spoken note belongs to.
        const DesktopChatModel& chat;
        const CompanionSceneModel& scene;
        DesktopChatReplySpeech& speech;
        // The pose the note is said over.
        CompanionSpeakingPose& speakingPose;
        // None: the note is only said.
        ChatTurnNoteCard* noteCard = nullptr;
    };

    explicit DesktopMotivationalNoteAnswer(Parts parts, QObject* parent = nullptr);

    // True when `message` asks for the note and it is answered; the chat then sends nothing.
    bool presentIfRequested(const QString& message);

private:
    Parts m_parts;
};

} // namespace plumora
