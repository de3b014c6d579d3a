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
class DoomscrollSwarmSession;
class DoruCallSession;
class DoruGlitchSession;
class DoruJobChaseSession;
class DoruPeekSession;
class MenuRoutingModel;
class PostHogAnalyticsService;

// The developer tab's "Companion Runtime" card: its trigger tiles, each handed to the owner of
// what it sets off, and the token shop flag's diagnostic line. Its two switches bind to the
// menu's inspector and reaction-audit values directly. Main thread.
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
        const PostHogAnalyticsService* analytics;
    };

    // The version the fake update announces.
    static constexpr auto fakeUpdateVersion = "0.0.99";

    explicit DeveloperRuntimeCardModel(const Parts& parts, QObject* parent = nullptr);

    QList<DeveloperRuntimeTile> tiles() const;
    QString tokenShopFlagDiagnostics() const;

    // The tile at `index` of the table was pressed.
    Q_INVOKABLE void activateTile(int index);

Q_SIGNALS:
    void tilesChanged();
    void tokenShopFlagDiagnosticsChanged();

private:
    Parts m_parts;
};

} // namespace plumora
