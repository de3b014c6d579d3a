#pragma once

#include "PlumoraApp/Menu/Pages/Developer/DeveloperRuntimeTiles.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AppSettingsModel;
class AppStatusModel;
class BreakReminders;
class CompanionInspector;
class CompanionPresenceMoments;
class DesktopAutonomyController;
class DesktopLocomotionController;
class DesktopSnapPerchController;
class BrainrotMusicSession;
class CompanionSceneModel;
class DoomscrollSwarmSession;
class DoruCallSession;
class DoruGlitchSession;
class DoruJobChaseSession;
class DoruPeekSession;
class MenuRoutingModel;
class PostHogAnalyticsService;

// The developer tab's "Companion Runtime" card: its trigger tiles, each handed to the owner of
// what it sets off, and the token shop flag's diagnostic line. Its inspector and reaction-audit
// switches bind to the menu's values directly. The onboarding, built above the menu's pages,
// hears the card's onboarding requests and hands it its state to show. Main thread.
class DeveloperRuntimeCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the developer page's parts")
    // The tiles in the grid's order; the reaction tile follows the audit.
    Q_PROPERTY(QList<plumora::DeveloperRuntimeTile> tiles READ tiles NOTIFY tilesChanged)
    // "resolved=<availability>  •  posthog=<the remote flag as sent>".
    Q_PROPERTY(
        QString tokenShopFlagDiagnostics READ tokenShopFlagDiagnostics NOTIFY tokenShopFlagDiagnosticsChanged)
    // The signed-in user finished onboarding.
    Q_PROPERTY(bool onboardingComplete READ onboardingComplete NOTIFY onboardingStateChanged)
    // The onboarding's state in several lines, for the "Onboarding state" block.
    Q_PROPERTY(QString onboardingDebugState READ onboardingDebugState NOTIFY onboardingStateChanged)

public:
    // All outlive the card; `analytics` may be absent (no remote flags then).
    struct Parts
    {
        MenuRoutingModel& menu;
        CompanionInspector& inspector;
        CompanionPresenceMoments& moments;
        AppStatusModel& status;
        const AppSettingsModel& settings;
        DesktopSnapPerchController& snapPerch;
        DesktopLocomotionController& locomotion;
        DesktopAutonomyController& autonomy;
        BreakReminders& breakReminders;
        // The gags the tiles start as developer starts.
        DoomscrollSwarmSession& doomscrollSwarm;
        BrainrotMusicSession& brainrotMusic;
        DoruCallSession& doruCall;
        DoruPeekSession& doruPeek;
        DoruGlitchSession& doruGlitch;
        DoruJobChaseSession& doruJobChase;
        // The companion the "Onboarding Complete" switch marks the onboarding done with.
        const CompanionSceneModel& scene;
        const PostHogAnalyticsService* analytics;
    };

    // The version the fake update announces.
    static constexpr auto fakeUpdateVersion = "0.0.99";

    explicit DeveloperRuntimeCardModel(const Parts& parts, QObject* parent = nullptr);

    QList<DeveloperRuntimeTile> tiles() const;
    QString tokenShopFlagDiagnostics() const;
    bool onboardingComplete() const { return m_onboardingComplete; }
    QString onboardingDebugState() const { return m_onboardingDebugState; }

    // The tile at `index` of the table was pressed.
    Q_INVOKABLE void activateTile(int index);
    // The "Onboarding Complete" switch was flipped: on marks it done with the selected companion
    // (nothing without one), off clears it. The switch then shows what the onboarding reports.
    Q_INVOKABLE void setOnboardingComplete(bool complete);

public Q_SLOTS:
    // The onboarding's state as the card shows it: the switch, the Onboarding tile's caption
    // (the running title, "Sign in to test", "Completed" or "Ready") and the state block.
    void showOnboardingState(bool complete, const QString& statusSummary, const QString& debugState);

Q_SIGNALS:
    void tilesChanged();
    void tokenShopFlagDiagnosticsChanged();
    void onboardingStateChanged();
    // For the onboarding: start a new run, as a manual reset.
    void onboardingRestartRequested();
    // For the onboarding: forget the user's completion, then sign out.
    void onboardingRedoAndSignOutRequested();
    // For the onboarding: the user finished it with that companion.
    void onboardingMarkCompleteRequested(const QString& companionID);
    // For the onboarding: forget the user's completion.
    void onboardingClearCompletionRequested();

private:
    Parts m_parts;
    bool m_onboardingComplete = false;
    QString m_onboardingStatus;
    QString m_onboardingDebugState;
};

} // namespace plumora
