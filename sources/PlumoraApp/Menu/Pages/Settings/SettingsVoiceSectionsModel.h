#pragma once

#include "PlumoraApp/Menu/MenuSharedRows.h"

#include <QColor>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class AppSettingsController;
class AppSettingsModel;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionSpeechRecognizer;
class CompanionSpeechStateModel;
class CompanionVoiceOutputControl;

// One permission's row in the permissions section.
struct SettingsPermissionRow
{
    Q_GADGET
    QML_VALUE_TYPE(settingsPermissionRow)
    // The permission's raw value, handed back to requestPermissionFix.
    Q_PROPERTY(QString permission MEMBER permission CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    // "Enable", "Grant" or "Fix"; empty once granted.
    Q_PROPERTY(QString actionTitle MEMBER actionTitle CONSTANT)

public:
    QString permission;
    QString symbol;
    QString title;
    QString subtitle;
    QString actionTitle;
    bool operator==(const SettingsPermissionRow&) const = default;
};

struct SettingsVoiceSectionsSources
{
    AppSettingsModel& settings;
    AppSettingsController& settingsController;
    CompanionVoiceOutputControl& voiceOutput;
    const CompanionSpeechStateModel& speech;
    // The selected companion changes its voice with it.
    const CompanionSceneModel& companionScene;
    // Whether the selected companion's pack has a voice it can speak with.
    const CompanionSpeechController& speechController;
    // The language dictation listens in; none on a machine without speech recognition.
    const CompanionSpeechRecognizer* speechRecognizer = nullptr;
};

// The permissions and notifications sections of the settings page: how loud and how often the
// companion speaks and whether it speaks at all, the desktop's permissions with what fixes a
// missing one, launch at login and screen-context sharing. It keeps no state: each value is the
// settings part's, and each control goes through the operation that stores it and says so on
// the status line. Main thread.
class SettingsVoiceSectionsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in with the settings page")

    // The Sound slider: the volume times 100, its readout ("82%"), subtitle and accent.
    Q_PROPERTY(double soundValue READ soundValue NOTIFY changed)
    Q_PROPERTY(QString soundReadout READ soundReadout NOTIFY changed)
    Q_PROPERTY(QString soundSubtitle READ soundSubtitle NOTIFY changed)
    Q_PROPERTY(QColor soundAccent READ soundAccent NOTIFY changed)
    Q_PROPERTY(QList<plumora::SettingsPermissionRow> permissionRows READ permissionRows NOTIFY changed)
    Q_PROPERTY(bool launchAtLoginOn READ launchAtLoginOn NOTIFY changed)
    Q_PROPERTY(QString launchAtLoginSubtitle READ launchAtLoginSubtitle NOTIFY changed)
    Q_PROPERTY(bool cloudContextSharingOn READ cloudContextSharingOn NOTIFY changed)
    // The person's answer to the calendar tool's access question (off while unanswered).
    Q_PROPERTY(bool calendarAccessOn READ calendarAccessOn NOTIFY changed)
    // Whether the reminder tool may add to the task list; unanswered is off.
    Q_PROPERTY(bool taskListAccessOn READ taskListAccessOn NOTIFY changed)
    // The person's answers to the music tool's questions (off while unanswered).
    Q_PROPERTY(bool spotifyControlOn READ spotifyControlOn NOTIFY changed)
    Q_PROPERTY(bool musicPlayerControlOn READ musicPlayerControlOn NOTIFY changed)

    // The notifications section: the voice replies switch and the Speaks slider.
    Q_PROPERTY(bool voiceRepliesOn READ voiceRepliesOn NOTIFY changed)
    Q_PROPERTY(double speaksValue READ speaksValue NOTIFY changed)
    Q_PROPERTY(QString speaksLevelName READ speaksLevelName NOTIFY changed)
    Q_PROPERTY(QColor speaksAccent READ speaksAccent NOTIFY changed)

public:
    explicit SettingsVoiceSectionsModel(SettingsVoiceSectionsSources sources, QObject* parent = nullptr);

    double soundValue() const;
    QString soundReadout() const;
    QString soundSubtitle() const;
    QColor soundAccent() const;
    QList<SettingsPermissionRow> permissionRows() const;
    bool launchAtLoginOn() const;
    QString launchAtLoginSubtitle() const;
    bool cloudContextSharingOn() const;
    bool calendarAccessOn() const;
    bool taskListAccessOn() const;
    bool spotifyControlOn() const;
    bool musicPlayerControlOn() const;

    bool voiceRepliesOn() const;
    double speaksValue() const;
    QString speaksLevelName() const;
    QColor speaksAccent() const;

    // The Sound slider's position, 0 to 100.
    Q_INVOKABLE void setSound(double position);
    Q_INVOKABLE void requestPermissionFix(const QString& permission);
    Q_INVOKABLE void setLaunchAtLogin(bool enabled);
    Q_INVOKABLE void setCloudContextSharing(bool enabled);
    Q_INVOKABLE void setCalendarAccess(bool allowed);
    Q_INVOKABLE void setTaskListAccess(bool allowed);
    Q_INVOKABLE void setSpotifyControl(bool allowed);
    Q_INVOKABLE void setMusicPlayerControl(bool allowed);
    Q_INVOKABLE void setVoiceReplies(bool enabled);
    Q_INVOKABLE void setSpeaks(double frequency);

Q_SIGNALS:
    void changed();

private:
    QString speechRecognitionSubtitle() const;
    MenuSharedRows::VoiceOutputStatus soundStatus() const;

    SettingsVoiceSectionsSources m_sources;
};

namespace SettingsVoiceSections {

// What the Sound row's subtitle says for each status.
QString soundSubtitle(MenuSharedRows::VoiceOutputStatus status);
// The Speech Recognition row's subtitle: it says the language dictation listens in where that is
// not the user's own (a desktop with only the English model).
QString speechRecognitionSubtitle(const std::optional<QLocale>& dictation, const QLocale& user);
// The level name the Speaks slider shows for a frequency: "Silent" to "Frequent".
QString speaksLevelName(double frequency);

} // namespace SettingsVoiceSections

} // namespace plumora
