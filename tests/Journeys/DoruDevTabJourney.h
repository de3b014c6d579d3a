#pragma once

// The meme companion's journeys start its gags from the developer tab's runtime card: Doru chosen
// (from the tray after the sign-up, or on an earlier launch) and the tab turned to a gag's tile,
// found by the label a screen reader reads. The developer tab's other journeys share the way
// there.

#include "Journeys/Journey.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperRuntimeTiles.h"
#include "TestSupport/EventLoopWait.h"

#include <QElapsedTimer>

namespace plumora::testing {

// The settings tab's "Dev Mode" tile from the panel's left and bottom (the user section closed).
inline constexpr int kDoruDevModeFromLeft = 114;
inline constexpr int kDoruDevModeFromBottom = 196;
inline constexpr int kDoruSettingsTab = 4;
// The settings page below the panel's status line, and how much of it changes when the
// developer tab takes its place (far more than a line of text).
inline constexpr int kDoruPageBelowTheStatus = 130;
inline constexpr int kDoruPageTurnedPixels = 4000;

// The label of the runtime card's tile for `action`, as a screen reader reads it.
inline QString doruDevTileLabel(DeveloperRuntimeAction action)
{
    for (const DeveloperRuntimeTileRow& row : developerRuntimeTiles)
        if (row.action == action)
            return QString::fromUtf8(row.label);
    return {};
}

class DoruDevTabJourney : public Journey
{
protected:
    // The tiles and cards are found by the names a screen reader reads.
    JourneyDesktop::Options desktopOptions() const override { return {.accessibilityBus = true}; }
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_DEV_TAB_ENABLED"), QStringLiteral("1"));
        // The creator entry under Dev Mode and the integrations section above it would push the
        // page past the small screen's room.
        environment.insert(QStringLiteral("PLUMORA_FEATURE_CREATOR_STUDIO"), QStringLiteral("off"));
        environment.insert(QStringLiteral("PLUMORA_FEATURE_COMPOSIO"), QStringLiteral("off"));
        // No roaming of its own: the figure stays where the gags leave it.
        environment.insert(QStringLiteral("PLUMORA_HOLD_STILL"), QStringLiteral("1"));
        return environment;
    }
    std::optional<QString> offeredCompanions() const override { return QStringLiteral("mochi,doru"); }

    // Signed up through the panel with the settings' user section closed, then Doru chosen from
    // the tray's Companion submenu, on the desktop: the way a new person first meets Doru.
    bool signUpAndChooseDoruFromTheTray()
    {
        using namespace std::chrono_literals;
        launch();
        signUp(m_account);
        if (::testing::Test::HasFatalFailure() ||
            !waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
            return false;
        // With Doru offered the launch opens the companion picker, and the companion chosen
        // there comes only once the panel has closed.
        closePanel();
        if (!waitForCompanion() || !openPanel() || !waitForPanelToSettle())
            return false;
        closeTheSettingsUserSection();
        if (::testing::Test::HasFatalFailure())
            return false;
        // The submenu lists the companions by name: Doru, then Mochi.
        bool chosen = false;
        for (const int row : {0, 1}) {
            chooseCompanionFromTray(row);
            if ((chosen =
                     waitForEventWith(QStringLiteral("companion_switched"), "companion_id", "doru", 10s)))
                break;
        }
        return chosen && waitForEvent(QStringLiteral("status"), QStringLiteral("Doru is here")) &&
               waitForCompanion();
    }

    // A person who signed up on an earlier launch with `companionID` chosen starts the program:
    // the companion on the desktop.
    bool returnWith(const QString& companionID)
    {
        returnAsASignedUpPerson(companionID);
        return !::testing::Test::HasFatalFailure();
    }

    // The panel open on the settings page, its user section closed.
    bool openSettingsWithTheUserSectionClosed()
    {
        openTheSettingsWithTheUserSectionClosed();
        return !::testing::Test::HasFatalFailure();
    }

    // Signed up earlier with `companionID`, back on the settings page with its user section
    // closed.
    bool returnToTheSettings(const QString& companionID = QStringLiteral("mochi"))
    {
        return returnWith(companionID) && openSettingsWithTheUserSectionClosed();
    }

    // Doru, chosen on an earlier launch, and the developer tab open: answers the panel.
    std::optional<QRect> meetDoruOnTheDevTab()
    {
        if (!returnToTheSettings(QStringLiteral("doru")))
            return std::nullopt;
        return openTheDevTab();
    }

    // From the settings tab's "Dev Mode" tile, once more if a tap was lost on a loaded desktop,
    // the developer tab at its top: answers the panel.
    std::optional<QRect> openTheDevTab()
    {
        using namespace std::chrono_literals;
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto open = panel();
            if (!open)
                open = openPanel();
            if (!open)
                continue;
            // The settings page may be up already, as the way here left it; a second attempt goes
            // back to it from wherever the first one ended (the developer tab keeps its pill lit).
            if (attempt > 0 || !tabSelected(open->geometry, kDoruSettingsTab)) {
                m_hands->click(tabPillPoint(open->geometry, kDoruSettingsTab));
                if (!waitForPanelToSettle())
                    continue;
            }
            const auto settings = panel();
            if (!settings)
                continue;
            // The developer tab keeps the panel's height, so the panel settling says nothing of the
            // tap, which a loaded machine can take well after: the page is waited for to change,
            // below the status line and away from the tile, which lights up under the pointer.
            const QPoint tile(kDoruDevModeFromLeft, settings->geometry.height() - kDoruDevModeFromBottom);
            const std::vector<QRect> tileRow{
                QRect(0, tile.y() - kDoruPageBelowTheStatus - 40, settings->geometry.width(), 80)};
            if (!tapInPanelUntilThePageTurns(tile, kDoruPageBelowTheStatus, kDoruPageTurnedPixels, tileRow) ||
                !waitForPanelToSettle())
                continue;
            if (const auto dev = panel())
                return dev->geometry;
        }
        return std::nullopt;
    }

    // The runtime card's tile for `action`, turned into view and tapped.
    bool tapDevTile(DeveloperRuntimeAction action) { return tapDevItem(doruDevTileLabel(action)); }
};

} // namespace plumora::testing
