#include "PlumoraApp/Menu/Pages/Settings/SettingsPageModel.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/PlumoraProfileAvatar.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSharedRows.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Presentation/DesktopScalePresets.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"

namespace plumora {

using PlumoraMenuSurface::FocusField;
using PlumoraMenuSurface::SettingsAccordionSection;

SettingsPageModel::SettingsPageModel(const SettingsPageSources& sources, QObject* parent)
    : QObject(parent), m_sources(sources),
      m_feedbackForm(new SettingsFeedbackFormModel({.status = sources.status,
                                                    .surfaceState = *sources.menu.surfaceState(),
                                                    .menu = sources.menu,
                                                    .bugReport = sources.bugReport},
                                                   this)),
      m_userSection(new SettingsUserSectionModel(
          {.access = sources.access, .status = sources.status, .surfaceState = *sources.menu.surfaceState()},
          this)),
      m_voiceSections(new SettingsVoiceSectionsModel({.settings = sources.settings,
                                                      .settingsController = sources.settingsController,
                                                      .voiceOutput = sources.voiceOutput,
                                                      .speech = sources.speech,
                                                      .companionScene = sources.companionScene,
                                                      .speechController = sources.speechController,
                                                      .speechRecognizer = sources.speechRecognizer},
                                                     this)),
      m_voiceHotkey(new SettingsVoiceHotkeyModel({.surfaceState = *sources.menu.surfaceState(),
                                                  .defaults = sources.defaults,
                                                  .settings = sources.settings},
                                                 this)),
      m_wakeWord(new SettingsWakeWordModel(
          {.settings = sources.settings, .companionScene = sources.companionScene}, this)),
      m_diagnostics(
          new MenuDiagnosticsExport({.controller = sources.settingsController, .menu = sources.menu}, this))
{
    MenuSurfaceState& state = surfaceState();
    ProfileAuthController& profileAuth = *m_sources.account.profileAuth();
    connect(&m_sources.access, &AccessModel::userProfileChanged, this, &SettingsPageModel::sectionsChanged);
    connect(&m_sources.settings, &AppSettingsModel::featureFlagsChanged, this,
            &SettingsPageModel::sectionsChanged);
    connect(&state, &MenuSurfaceState::settingsExpandedSectionChanged, this,
            &SettingsPageModel::sectionsChanged);
    connect(m_sources.menu.pageRegistry(), &MenuPageRegistry::pagesChanged, this,
            &SettingsPageModel::sectionsChanged);

    connect(&m_sources.access, &AccessModel::userProfileChanged, this, &SettingsPageModel::actionsChanged);
    connect(&state, &MenuSurfaceState::settingsExpandedSectionChanged, this,
            &SettingsPageModel::actionsChanged);
    connect(&state, &MenuSurfaceState::focusedFieldChanged, this, &SettingsPageModel::actionsChanged);
    for (const auto signal :
         {&ProfileAuthController::pendingChanged, &ProfileAuthController::walletPendingChanged,
          &ProfileAuthController::updatePendingChanged, &ProfileAuthController::displayNameDraftChanged})
        connect(&profileAuth, signal, this, &SettingsPageModel::actionsChanged);
    for (const auto signal :
         {&AppStatusModel::updateAvailabilityChanged, &AppStatusModel::canCheckForUpdatesChanged})
        connect(&m_sources.status, signal, this, &SettingsPageModel::actionsChanged);

    connect(&m_sources.desktopStage, &DesktopStageModel::desktopCompanionScaleChanged, this,
            &SettingsPageModel::configurationsChanged);
    connect(&m_sources.companionScene, &CompanionSceneModel::stateChanged, this,
            &SettingsPageModel::configurationsChanged);
    connect(&m_sources.access, &AccessModel::companionFeaturesUnlockedChanged, this,
            &SettingsPageModel::configurationsChanged);
}

SettingsPageModel::~SettingsPageModel() = default;

MenuSurfaceState& SettingsPageModel::surfaceState() const
{
    return *m_sources.menu.surfaceState();
}

QList<SettingsSectionRow> SettingsPageModel::sections() const
{
    // The integrations section's body is drawn by the feature above this page: without it the
    // header would open onto nothing, so it is listed as the flag's off form.
    const bool hasIntegrationsBody = !integrationsSectionContent().isEmpty();
    return SettingsAccordion::rows({.signedIn = signedIn(),
                                    .displayName = m_sources.access.displayName(),
                                    .integrations = hasIntegrationsBody
                                                        ? m_sources.settings.featureFlags().composio
                                                        : PlumoraFeatureAvailability::off,
                                    .expanded = surfaceState().settingsExpandedSection()});
}

QUrl SettingsPageModel::integrationsSectionContent() const
{
    return m_sources.menu.pageRegistry()->contentUrl(QStringLiteral("settingsIntegrationsSection"));
}

bool SettingsPageModel::showsFeedbackForm() const
{
    return SettingsAccordion::showsFeedbackForm(surfaceState().settingsExpandedSection());
}

bool SettingsPageModel::signedIn() const
{
    return m_sources.access.isAuthenticated();
}

PlumoraProfileAvatarFace SettingsPageModel::avatarFace() const
{
    return PlumoraProfileAvatar::face(m_sources.access.userProfile());
}

bool SettingsPageModel::showsDevEntry() const
{
    return m_sources.menu.devTabEnabled();
}

bool SettingsPageModel::showsCreatorEntry() const
{
    return signedIn() &&
           m_sources.settings.featureFlags().creatorStudio == PlumoraFeatureAvailability::enabled;
}

SettingsButtonLook SettingsPageModel::signOutIconLook() const
{
    const ProfileAuthController& profileAuth = *m_sources.account.profileAuth();
    return SettingsActionLooks::signOutIcon(profileAuth.pending(), profileAuth.walletPending());
}

SettingsButtonLook SettingsPageModel::editIconLook() const
{
    const ProfileAuthController& profileAuth = *m_sources.account.profileAuth();
    return SettingsActionLooks::editIcon(profileAuth.displayNameDraft(), m_sources.access.displayName(),
                                         surfaceState().focusedField() == FocusField::displayName,
                                         profileAuth.updatePending());
}

SettingsButtonLook SettingsPageModel::feedbackLook() const
{
    return SettingsActionLooks::feedbackToggle(showsFeedbackForm());
}

SettingsButtonLook SettingsPageModel::updateLook() const
{
    return SettingsActionLooks::checkForUpdatesButton(m_sources.status.updateAvailability(),
                                                      m_sources.status.canCheckForUpdates());
}

SettingsButtonLook SettingsPageModel::logOutLook() const
{
    const ProfileAuthController& profileAuth = *m_sources.account.profileAuth();
    return SettingsActionLooks::logOutButton(profileAuth.pending(), profileAuth.walletPending());
}

double SettingsPageModel::companionScale() const
{
    return m_sources.desktopStage.desktopCompanionScale();
}

double SettingsPageModel::scaleLower() const
{
    return DesktopScalePresets::desktopScaleRange().lower;
}

double SettingsPageModel::scaleUpper() const
{
    return DesktopScalePresets::desktopScaleRange().upper;
}

QString SettingsPageModel::scaleText() const
{
    return DesktopScalePresets::scaleDisplayString(companionScale());
}

bool SettingsPageModel::lockedToNook() const
{
    return m_sources.companionScene.activePlacement() == CompanionPlacement::notch;
}

bool SettingsPageModel::companionFeaturesUnlocked() const
{
    return m_sources.access.companionFeaturesUnlocked();
}

void SettingsPageModel::deleteReminderAt(int index)
{
    if (index >= 0 && index < m_reminderRows.size())
        Q_EMIT reminderDeleteRequested(m_reminderRows[index].id);
}

void SettingsPageModel::showReminders(const QList<SettingsReminder>& reminders,
                                      const ReminderTimeFormatter& formatter)
{
    QList<SettingsReminderRow> rows;
    for (const SettingsReminder& reminder : SettingsReminderSchedule::sortedByNextFire(reminders))
        rows.append({.id = reminder.id,
                     .prompt = reminder.prompt,
                     .symbol = SettingsReminderSchedule::symbol(reminder),
                     .schedule = SettingsReminderSchedule::scheduleText(reminder, formatter)});
    if (rows == m_reminderRows)
        return;
    m_reminderRows = rows;
    Q_EMIT remindersChanged();
}

void SettingsPageModel::tapSection(const QString& section)
{
    const auto tapped = fromRawValue<SettingsAccordionSection>(section);
    if (!tapped)
        return;
    surfaceState().setSettingsExpandedSection(
        SettingsAccordion::afterHeaderTap(surfaceState().settingsExpandedSection(), *tapped));
}

void SettingsPageModel::toggleFeedbackForm()
{
    MenuSurfaceState& state = surfaceState();
    state.setSettingsExpandedSection(SettingsAccordion::afterFeedbackToggle(state.settingsExpandedSection()));
    state.setBugReportSubmitted(false);
    m_sources.status.setBugReportSubmitError(std::nullopt);
    m_sources.status.setBugReportPasteHint(std::nullopt);
}

void SettingsPageModel::signOut()
{
    // The disabled look is the only guard against a second request while one runs.
    if (!signOutIconLook().isEnabled)
        return;
    m_sources.account.signOutProfile();
}

void SettingsPageModel::chooseProfilePhoto()
{
    // A guest or a blocked account has no editor, and so no avatar button.
    if (signedIn())
        surfaceState().setAvatarImporterPresented(true);
}

void SettingsPageModel::editProfile()
{
    const ProfileAuthController& profileAuth = *m_sources.account.profileAuth();
    if (profileAuth.updatePending())
        return;
    if (MenuSharedRows::displayNameHasPendingChanges(profileAuth.displayNameDraft(),
                                                     m_sources.access.displayName()))
        m_sources.account.updateProfileDisplayName();
    else
        surfaceState().setFocusedField(FocusField::displayName);
}

void SettingsPageModel::checkForUpdates()
{
    if (!m_sources.status.canCheckForUpdates())
        return;
    m_sources.settingsController.checkForUpdatesFromMenu();
}

void SettingsPageModel::shutDown()
{
    Q_EMIT shutDownRequested();
}

void SettingsPageModel::setCompanionScale(double scale)
{
    m_sources.placement.setDesktopScale(scale, false);
}

void SettingsPageModel::setLockedToNook(bool locked)
{
    if (!companionFeaturesUnlocked() || locked == lockedToNook())
        return;
    // The panel's fade-out and the companion's move start together.
    Q_EMIT menuPanelCloseRequested();
    m_sources.placement.togglePlacement();
}

void SettingsPageModel::restartCompanionOnboarding()
{
    if (companionFeaturesUnlocked())
        Q_EMIT onboardingRestartRequested();
}

void SettingsPageModel::openDevTab()
{
    surfaceState().setHoveredTab(std::nullopt);
    m_sources.menu.setActiveMenuTab(PlumoraMenuTab::dev);
}

void SettingsPageModel::openCreatorTab()
{
    surfaceState().setHoveredTab(std::nullopt);
    m_sources.menu.setActiveMenuTab(PlumoraMenuTab::creator);
}

} // namespace plumora
