#pragma once

#include "PlumoraApp/Account/PlumoraProfileAvatar.h"
#include "PlumoraApp/Menu/MenuDiagnosticsExport.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsAccordionRows.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsActionLooks.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsFeedbackFormModel.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsReminderSchedule.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsUserSectionModel.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsVoiceHotkeyModel.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsVoiceSectionsModel.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsWakeWordModel.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AccessModel;
class AccountModel;
class AppSettingsController;
class AppSettingsModel;
class AppStatusModel;
class BugReportController;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionSpeechRecognizer;
class CompanionSpeechStateModel;
class CompanionVoiceOutputControl;
class DesktopStageModel;
class MenuRoutingModel;
class MenuSurfaceState;
class PlacementModel;
class PlumoraViewClock;
class UserDefaults;

// One reminder row as the reminders section draws it.
struct SettingsReminderRow
{
    Q_GADGET
    QML_VALUE_TYPE(settingsReminderRow)
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString prompt MEMBER prompt CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QString schedule MEMBER schedule CONSTANT)

public:
    QUuid id;
    QString prompt;
    QString symbol;
    QString schedule;
    bool operator==(const SettingsReminderRow&) const = default;
};

// The parts the settings page reads and calls.
struct SettingsPageSources
{
    AccessModel& access;
    AccountModel& account;
    MenuRoutingModel& menu;
    AppStatusModel& status;
    AppSettingsModel& settings;
    AppSettingsController& settingsController;
    PlacementModel& placement;
    DesktopStageModel& desktopStage;
    CompanionSceneModel& companionScene;
    BugReportController& bugReport;
    // The voice settings of the permissions and notifications sections.
    CompanionVoiceOutputControl& voiceOutput;
    const CompanionSpeechStateModel& speech;
    // Whether the selected companion's pack has a voice it can speak with.
    const CompanionSpeechController& speechController;
    // The language dictation listens in; none on a machine without speech recognition.
    const CompanionSpeechRecognizer* speechRecognizer = nullptr;
    // Where the voice hotkey's chord is kept.
    UserDefaults& defaults;
    // Bounds how long the avatar's picture may take to arrive; the monogram shows meanwhile.
    PlumoraViewClock& viewClock;
};

// The settings tab's card: which sections it lists and which is open, the looks of its account
// and application buttons, the configurations section's values, and the operations its controls
// call. The open section is the panel's shared view state; the page writes it only through its
// own controls.
class SettingsPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in with the settings page")
    Q_MOC_INCLUDE("PlumoraApp/Account/AccountModel.h")
    Q_MOC_INCLUDE("PlumoraApp/DesignSystem/PlumoraViewClock.h")

    // The section rows in page order; empty while the feedback form replaces them.
    Q_PROPERTY(QList<plumora::SettingsSectionRow> sections READ sections NOTIFY sectionsChanged)
    Q_PROPERTY(bool showsFeedbackForm READ showsFeedbackForm NOTIFY sectionsChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY sectionsChanged)
    // What the avatar of the user section draws.
    Q_PROPERTY(plumora::PlumoraProfileAvatarFace avatarFace READ avatarFace NOTIFY sectionsChanged)
    // The clock the avatars' pictures are fetched on.
    Q_PROPERTY(plumora::PlumoraViewClock* viewClock READ viewClock CONSTANT)
    // The developer entry after the last section.
    Q_PROPERTY(bool showsDevEntry READ showsDevEntry NOTIFY sectionsChanged)
    // The creator studio's entry: signed in, with the studio's flag enabled.
    Q_PROPERTY(bool showsCreatorEntry READ showsCreatorEntry NOTIFY sectionsChanged)
    // The integrations section's body, which the integrations page's feature registers; empty
    // while none is.
    Q_PROPERTY(QUrl integrationsSectionContent READ integrationsSectionContent NOTIFY sectionsChanged)
    // The account, whose sign-in page is a guest's user section.
    Q_PROPERTY(plumora::AccountModel* account READ account CONSTANT)

    Q_PROPERTY(plumora::SettingsButtonLook signOutIconLook READ signOutIconLook NOTIFY actionsChanged)
    Q_PROPERTY(plumora::SettingsButtonLook editIconLook READ editIconLook NOTIFY actionsChanged)
    Q_PROPERTY(plumora::SettingsButtonLook feedbackLook READ feedbackLook NOTIFY actionsChanged)
    Q_PROPERTY(plumora::SettingsButtonLook shutDownLook READ shutDownLook CONSTANT)
    Q_PROPERTY(plumora::SettingsButtonLook updateLook READ updateLook NOTIFY actionsChanged)
    Q_PROPERTY(plumora::SettingsButtonLook logOutLook READ logOutLook NOTIFY actionsChanged)
    Q_PROPERTY(plumora::SettingsButtonLook revealDiagnosticsLook READ revealDiagnosticsLook CONSTANT)
    Q_PROPERTY(plumora::SettingsButtonLook exportDiagnosticsLook READ exportDiagnosticsLook CONSTANT)
    // The footer's diagnostics row: the journal's folder and a support bundle to send.
    Q_PROPERTY(plumora::MenuDiagnosticsExport* diagnostics READ diagnostics CONSTANT)

    // The configurations section.
    Q_PROPERTY(double companionScale READ companionScale NOTIFY configurationsChanged)
    Q_PROPERTY(double scaleLower READ scaleLower CONSTANT)
    Q_PROPERTY(double scaleUpper READ scaleUpper CONSTANT)
    Q_PROPERTY(QString scaleText READ scaleText NOTIFY configurationsChanged)
    Q_PROPERTY(bool lockedToNook READ lockedToNook NOTIFY configurationsChanged)
    Q_PROPERTY(bool companionFeaturesUnlocked READ companionFeaturesUnlocked NOTIFY configurationsChanged)

    // The signed-in user's section.
    Q_PROPERTY(plumora::SettingsUserSectionModel* userSection READ userSection CONSTANT)
    // The permissions and notifications sections.
    Q_PROPERTY(plumora::SettingsVoiceSectionsModel* voiceSections READ voiceSections CONSTANT)
    Q_PROPERTY(plumora::SettingsVoiceHotkeyModel* voiceHotkey READ voiceHotkey CONSTANT)
    Q_PROPERTY(plumora::SettingsWakeWordModel* wakeWord READ wakeWord CONSTANT)
    // The feedback form, shown in place of the sections while it is open.
    Q_PROPERTY(plumora::SettingsFeedbackFormModel* feedbackForm READ feedbackForm CONSTANT)

    // The reminders section, soonest first.
    Q_PROPERTY(QList<plumora::SettingsReminderRow> reminderRows READ reminderRows NOTIFY remindersChanged)

public:
    explicit SettingsPageModel(const SettingsPageSources& sources, QObject* parent = nullptr);
    ~SettingsPageModel() override;

    QList<SettingsSectionRow> sections() const;
    bool showsFeedbackForm() const;
    bool signedIn() const;
    PlumoraProfileAvatarFace avatarFace() const;
    QUrl integrationsSectionContent() const;
    bool showsDevEntry() const;
    bool showsCreatorEntry() const;
    AccountModel* account() const { return &m_sources.account; }
    PlumoraViewClock* viewClock() const { return &m_sources.viewClock; }
    SettingsFeedbackFormModel* feedbackForm() const { return m_feedbackForm; }
    SettingsUserSectionModel* userSection() const { return m_userSection; }
    SettingsVoiceSectionsModel* voiceSections() const { return m_voiceSections; }
    SettingsVoiceHotkeyModel* voiceHotkey() const { return m_voiceHotkey; }
    SettingsWakeWordModel* wakeWord() const { return m_wakeWord; }

    SettingsButtonLook signOutIconLook() const;
    SettingsButtonLook editIconLook() const;
    SettingsButtonLook feedbackLook() const;
    SettingsButtonLook shutDownLook() const { return SettingsActionLooks::shutDownButton(); }
    SettingsButtonLook updateLook() const;
    SettingsButtonLook logOutLook() const;
    SettingsButtonLook revealDiagnosticsLook() const
    {
        return SettingsActionLooks::revealDiagnosticsButton();
    }
    SettingsButtonLook exportDiagnosticsLook() const
    {
        return SettingsActionLooks::exportDiagnosticsButton();
    }
    MenuDiagnosticsExport* diagnostics() const { return m_diagnostics; }

    double companionScale() const;
    double scaleLower() const;
    double scaleUpper() const;
    QString scaleText() const;
    bool lockedToNook() const;
    bool companionFeaturesUnlocked() const;

    QList<SettingsReminderRow> reminderRows() const { return m_reminderRows; }
    // The reminders the section lists, in their stored order, written with `formatter`.
    void showReminders(const QList<SettingsReminder>& reminders, const ReminderTimeFormatter& formatter);
    // The Delete of the row at `index` of reminderRows: the reminder goes at once, without a
    // confirmation.
    Q_INVOKABLE void deleteReminderAt(int index);

    // A header tap: closes the open section, or opens this one alone.
    Q_INVOKABLE void tapSection(const QString& section);
    // Opens the feedback form, or goes back to the user section; clears what the last feedback
    // left (its sent mark, error and paste hint) either way.
    Q_INVOKABLE void toggleFeedbackForm();
    Q_INVOKABLE void signOut();
    // Saves a pending display-name change, else moves the focus into the name field.
    Q_INVOKABLE void editProfile();
    // The avatar's button: opens the picture picker, whose choice becomes the profile photo.
    Q_INVOKABLE void chooseProfilePhoto();
    Q_INVOKABLE void checkForUpdates();
    // Quits the program the way the tray's Quit does.
    Q_INVOKABLE void shutDown();
    Q_INVOKABLE void setCompanionScale(double scale);
    // Ignored while the companion features are locked or when nothing changes; else the panel
    // closes and the companion moves.
    Q_INVOKABLE void setLockedToNook(bool locked);
    Q_INVOKABLE void openDevTab();
    Q_INVOKABLE void openCreatorTab();
    // Redo Onboarding: the tour plays again (the panel stays open; the tour closes it). Ignored
    // while the companion features are locked.
    Q_INVOKABLE void restartCompanionOnboarding();

Q_SIGNALS:
    void sectionsChanged();
    void actionsChanged();
    void configurationsChanged();
    void remindersChanged();
    // The reminders' owner cancels the reminder; the rows follow its list.
    void reminderDeleteRequested(const QUuid& id);
    // The user asked to quit; the shell ends the program.
    void shutDownRequested();
    // Lock to Nook closes the tray's panel as the companion moves; the shell connects it to its
    // panel.
    void menuPanelCloseRequested();
    // The onboarding, which lives above the settings, restarts its tour.
    void onboardingRestartRequested();

private:
    MenuSurfaceState& surfaceState() const;

    SettingsPageSources m_sources;
    SettingsFeedbackFormModel* const m_feedbackForm;
    SettingsUserSectionModel* const m_userSection;
    SettingsVoiceSectionsModel* const m_voiceSections;
    SettingsVoiceHotkeyModel* const m_voiceHotkey;
    SettingsWakeWordModel* const m_wakeWord;
    MenuDiagnosticsExport* const m_diagnostics;
    QList<SettingsReminderRow> m_reminderRows;
};

} // namespace plumora
