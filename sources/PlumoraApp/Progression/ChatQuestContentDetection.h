#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace plumora {

class AppSettingsModel;
class CompanionDanceOnRequest;
class ProgressionModel;
class UserStateModel;

// What a message the user sends the companion does for the day's quests: asked to dance, the
// companion dances (whatever the quest flags say); each quest the text satisfies confirms the
// day's mission for it, each in its own recording so each settles and claims at once.
class ChatQuestContentDetection
{
public:
    struct Parts
    {
        ProgressionModel& progression;
        // Today's missions, read once per message.
        UserStateModel& userState;
        // The `quests` availability, asked before each recording.
        const AppSettingsModel& settings;
        CompanionDanceOnRequest& dance;
    };

    explicit ChatQuestContentDetection(Parts parts) : m_parts(parts) {}

    void applyChatQuestContentDetection(const QString& message, const QDateTime& now,
                                        const QTimeZone& calendar);

private:
    bool questsEnabled() const;

    Parts m_parts;
};

} // namespace plumora
