#include "PlumoraApp/Shell/AppModelShellParts.h"

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/Camera/DesktopCameraController.h"
#include "PlumoraApp/Chat/DesktopChatComposerModel.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Gags/GagsParts.h"
#include "PlumoraApp/Menu/MenuHeaderModel.h"
#include "PlumoraApp/Menu/Pages/Home/CompanionHomeCardModel.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsPageModel.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingLifecycle.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingRuns.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Shell/AppDelegate.h"
#include "PlumoraApp/Shell/DesktopDialogButtonOrder.h"
#include "PlumoraApp/Shell/DesktopOverlayController.h"
#include "PlumoraApp/Shell/GlobalHotkeys.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraApp/ShellHosts/MenuPanelHost.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraApp/Voice/VoiceChordToggle.h"
#include "PlumoraApp/Voice/VoiceParts.h"

#include <QPointer>

namespace plumora {

ShellModelParts appModelShellParts(AppModel& model, PostHogAnalyticsService& analytics,
                                   PlumoraDiagnosticsStore& diagnostics, PendingSecretWrites& secretWrites)
{
    return {.model = model.lifecycle(),
            .analytics = analytics,
            .interaction = *model.desktopInteractionParts().desktopInteraction,
            .camera = *model.cameraParts().camera,
            .screensaverRest = model.desktopAutonomyParts().autonomy->restAndWake(),
            .chat = *model.chatParts().chatSession,
            .secretWrites = secretWrites,
            .links = *model.accountParts().account,
            .diagnostics = diagnostics,
            .overlay = *model.desktopSubsystemParts().placement->desktopOverlay,
            .menu = *model.menuParts().menu,
            .menuView = {.menu = model.menuParts().menu.get(),
                         .scaffold = model.menuParts().menuScaffold.get(),
                         .releaseNotes = model.menuParts().menuReleaseNotes.get(),
                         .header = model.menuParts().menuHeader.get(),
                         .access = model.stateParts().access.get(),
                         .status = model.settingsParts().status.get()},
            .status = *model.settingsParts().status,
            .placement = *model.desktopSubsystemParts().placement->placement,
            .companions = *model.companionLifecycleParts().companionActivation,
            .browserWorkspace = *model.browserParts().workspaceWindow,
            .chatNook = *model.desktopInteractionParts().desktopInteraction,
            .overlayRoot = *model.desktopSubsystemParts().stage->overlayRoot,
            .panelAttention = *model.menuParts().menuHeader->attention()};
}

DesktopOverlayParts appModelOverlayParts(AppModel& model)
{
    DesktopStageParts& stage = *model.desktopSubsystemParts().stage;
    DesktopInteractionParts& interaction = model.desktopInteractionParts();
    return {.companionStage = model.companionParts().companionScene.get(),
            .companionPosition = stage.desktopStage->positionModel(),
            .stageModel = stage.desktopStage.get(),
            .rootState = stage.overlayRoot.get(),
            .stageState = stage.desktopStageState.get(),
            .sleepZBursts = stage.sleepZBursts.get(),
            .progressionDisplay = model.stateParts().progressionDisplay.get(),
            .progression = model.progressionParts().progression.get(),
            .desktopInteraction = interaction.desktopInteraction.get(),
            .cameraRecordingHud = model.cameraParts().recordingHud.get(),
            .dialogAllowComesFirst = DesktopDialogButtonOrder::acceptComesFirst()};
}

void connectOverlayToModel(DesktopOverlayController& overlay, AppModel& model)
{
    DesktopCompanionStageState& stage = *model.desktopSubsystemParts().stage->desktopStageState;
    QObject::connect(
        &overlay, &DesktopOverlayController::overlayScreenPlaced, &stage, [&stage](const ScreenInfo& screen) {
            stage.setScreenFrames(DesktopStageContent::ScreenFrames{screen.frame, screen.visibleFrame});
        });
    DesktopChatComposerModel& composer = *model.desktopInteractionParts().desktopChatComposer;
    QObject::connect(&composer, &DesktopChatComposerModel::expandedChanged, &overlay, [&overlay, &composer] {
        if (!composer.expanded())
            overlay.giveKeyboardFocusBack();
    });
}

void connectMenuPanelRequests(AppModel& model, MenuPanelHost& panel, QObject& panelObject)
{
    const auto show = [&panel] { panel.showMenuPanel(); };
    const auto close = [&panel] { panel.closeMenuPanel(); };
    QObject::connect(model.accountParts().account.get(), &AccountModel::menuPanelShowRequested, &panelObject,
                     show);
    QObject::connect(model.desktopInteractionParts().desktopInteraction.get(),
                     &DesktopInteractionController::menuPanelShowRequested, &panelObject, show);
    AppSettingsController* settings = model.settingsParts().settingsController.get();
    QObject::connect(settings, &AppSettingsController::menuPanelShowRequested, &panelObject, show);
    QObject::connect(settings, &AppSettingsController::menuPanelCloseRequestedBeforeUpdateCheck, &panelObject,
                     [&panel, settings = QPointer<AppSettingsController>(settings)] {
                         panel.closeMenuPanel([settings] {
                             if (settings)
                                 settings->checkForUpdatesNow();
                         });
                     });
    QObject::connect(model.menuPagesSubsystemParts().home->homeCard.get(),
                     &CompanionHomeCardModel::menuPanelCloseRequested, &panelObject, close);
    QObject::connect(model.settingsPageParts().page.get(), &SettingsPageModel::menuPanelCloseRequested,
                     &panelObject, close);
    QObject::connect(model.onboardingParts().lifecycle.get(), &OnboardingLifecycle::menuPanelCloseRequested,
                     &panelObject, close);
    QObject::connect(model.onboardingParts().lifecycle.get(), &OnboardingLifecycle::menuPanelShowRequested,
                     &panelObject, show);
    QObject::connect(model.onboardingParts().picker.get(), &OnboardingCompanionPicker::menuPanelShowRequested,
                     &panelObject, show);
    QObject::connect(model.onboardingParts().preAuthIntro.get(),
                     &OnboardingPreAuthIntro::menuPanelShowRequested, &panelObject, show);
    QObject::connect(model.onboardingParts().preAuthIntro.get(),
                     &OnboardingPreAuthIntro::menuPanelCloseRequested, &panelObject, close);
    QObject::connect(model.onboardingParts().runs.get(), &OnboardingRuns::menuPanelCloseRequested,
                     &panelObject, close);
    QObject::connect(model.gagsParts().doruPeek.get(), &DoruPeekSession::menuPanelCloseRequested,
                     &panelObject, close);
}

void connectShellToModel(AppDelegate& delegate, AppModel& model)
{
    StatusBarController& panel = *delegate.statusBarController();
    connectMenuPanelRequests(model, panel, panel);
    QObject::connect(model.settingsPageParts().page.get(), &SettingsPageModel::shutDownRequested, &delegate,
                     &AppDelegate::quit);
    QObject::connect(delegate.globalHotkeys(), &GlobalHotkeys::realtimeVoiceChordReleased,
                     model.voiceParts().chord.get(), &VoiceChordToggle::toggle);
    // Without the voice agent there is no conversation to end.
    if (RealtimeVoiceController* voice = model.voiceParts().controller.get())
        QObject::connect(&delegate, &AppDelegate::willTerminate, voice, &RealtimeVoiceController::end);
}

} // namespace plumora
