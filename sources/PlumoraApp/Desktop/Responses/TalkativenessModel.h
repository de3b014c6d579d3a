#pragma once

#include "PlumoraCore/Models/CompanionTalkativenessLevel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class AppStatusModel;
class CompanionSceneModel;
class CompanionSpeechControl;
class DesktopChatModel;
class DesktopResponseController;
class DesktopStageModel;
class SettingsAccessGate;
class UserDefaults;
class WordOfDayLanguageSource;

// How often the companion moves and comments on its own (the user's slider, 0 to 1, kept between
// launches), and the prompt line for the user's word-of-the-day language.
class TalkativenessModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The setting, 0 to 1.
    Q_PROPERTY(double companionTalkativeness READ companionTalkativeness WRITE setCompanionTalkativeness
                   NOTIFY companionTalkativenessChanged)

public:
    static constexpr auto talkativenessKey = "plumora.companionTalkativeness";
    static constexpr double defaultTalkativeness = 0.5;
    // Moves smaller than this change nothing.
    static constexpr double changeThreshold = 0.005;

    // Restores the setting from `defaults` (clamped; 0.5 when absent or not a number). All
    // outlive the part.
    struct Parts
    {
        DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        // The companion's name in the status lines.
        const DesktopChatModel& chat;
        DesktopResponseController& responses;
        AppStatusModel& status;
        UserDefaults& defaults;
        // Ambient speech, silenced at the quietest level.
        CompanionSpeechControl& speech;
        // The sign-in sheet a user who may not use the companion features meets instead.
        SettingsAccessGate& registration;
        // Where the signed-in user's word-of-the-day language is kept, above this library (a
        // relay the quests' store joins).
        const WordOfDayLanguageSource& language;
    };

    explicit TalkativenessModel(Parts parts, QObject* parent = nullptr);
    ~TalkativenessModel() override;

    double companionTalkativeness() const { return m_talkativeness; }
    CompanionTalkativenessLevel talkativenessLevel() const;
    // Stores, keeps and announces a new setting for a user who may use the companion features;
    // dropping to the quietest level silences ambient speech at once.
    void setCompanionTalkativeness(double value);

    // The line the chat and voice prompts add for the signed-in user's word-of-the-day language;
    // none while the user has not chosen one.
    std::optional<QString> wordOfDayLanguagePromptLine() const;
    // That line for a language's display name.
    static QString wordOfDayLanguagePromptLine(const QString& language);

Q_SIGNALS:
    void companionTalkativenessChanged();

private:
    DesktopStageModel& m_stage;
    const CompanionSceneModel& m_scene;
    const DesktopChatModel& m_chat;
    DesktopResponseController& m_responses;
    AppStatusModel& m_status;
    UserDefaults& m_defaults;
    CompanionSpeechControl& m_speech;
    SettingsAccessGate& m_registration;
    const WordOfDayLanguageSource& m_wordOfDayLanguage;
    double m_talkativeness = defaultTalkativeness;
};

} // namespace plumora
