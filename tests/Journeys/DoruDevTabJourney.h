#pragma once

// The meme companion's journeys start its gags from the developer tab's runtime card: Doru chosen
// (from the tray after the sign-up, or on an earlier launch) and the tab scrolled to the gag
// tiles. The developer tab's other journeys share the way there.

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
// The runtime card's tiles once the wheel has scrolled the tab: the first row's left tile from the
// panel's top-left, and the grid's column and row pitch.
inline constexpr QPoint kDoruFirstTileFromTop(126, 227);
inline constexpr QPoint kDoruTilePitch(212, 64);
// Wheel notches over the developer tab that bring the fourth row of tiles into view, and how far
// each further notch scrolls the tab.
inline constexpr int kDoruWheelNotches = 3;
inline constexpr int kDoruNotchScroll = 72;
// The wheel's buttons, and notches enough to take the developer tab past its end.
inline constexpr int kDoruWheelUp = 4;
inline constexpr int kDoruWheelDown = 5;
inline constexpr int kDoruNotchesPastTheEnd = 150;

// Where the tile of `action` is, from the panel's top-left, once the wheel has turned `notches`:
// its place in the card's table.
inline QPoint doruDevTileFromTop(DeveloperRuntimeAction action, int notches = kDoruWheelNotches)
{
    int index = 0;
    while (developerRuntimeTiles[std::size_t(index)].action != action)
        ++index;
    return kDoruFirstTileFromTop +
           QPoint(kDoruTilePitch.x() * (index % 2), kDoruTilePitch.y() * (index / 2)) -
           QPoint(0, kDoruNotchScroll * (notches - kDoruWheelNotches));
}

class DoruDevTabJourney : public Journey
{
protected:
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

    // Doru, chosen on an earlier launch, and the developer tab open, turned by `wheelNotches`:
    // answers the panel.
    std::optional<QRect> meetDoruOnTheDevTab(int wheelNotches = kDoruWheelNotches)
    {
        if (!returnToTheSettings(QStringLiteral("doru")))
            return std::nullopt;
        return openTheDevTab(wheelNotches);
    }

    // From the settings tab's "Dev Mode" tile, once more if a tap was lost on a loaded desktop,
    // the developer tab turned by `wheelNotches`: answers the panel.
    std::optional<QRect> openTheDevTab(int wheelNotches = kDoruWheelNotches)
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
            const auto dev = panel();
            if (!dev)
                continue;
            // The gag tiles sit below the fold: the wheel brings them up.
            turnTheWheel(dev->geometry, wheelNotches, kDoruWheelDown);
            if (waitForPanelToSettle())
                return dev->geometry;
        }
        return std::nullopt;
    }

    // The developer tab opened and turned past its end, then `notchesBack` up towards its top: answers the
    // panel.
    std::optional<QRect> openTheDevTabBackFromItsEnd(int notchesBack)
    {
        using namespace std::chrono_literals;
        const std::optional<QRect> dev = openTheDevTab(0);
        if (!dev)
            return std::nullopt;
        turnTheWheel(*dev, kDoruNotchesPastTheEnd, kDoruWheelDown);
        if (!waitForPanelToSettle())
            return std::nullopt;
        turnTheWheel(*dev, notchesBack, kDoruWheelUp);
        if (!waitForPanelToSettle())
            return std::nullopt;
        return dev;
    }

    // `notches` of the wheel over the panel's centre, `rest` apart. The tab moves a fixed step a
    // notch, at once, so a short rest between them is enough.
    void turnTheWheel(const QRect& panelGeometry, int notches, int button,
                      std::chrono::milliseconds rest = std::chrono::milliseconds(40))
    {
        for (int notch = 0; notch < notches; ++notch) {
            m_hands->click(panelGeometry.center(), button);
            QElapsedTimer rested;
            rested.start();
            waitUntil([&] { return rested.elapsed() > rest.count(); }, rest + std::chrono::seconds(1));
        }
    }
};

} // namespace plumora::testing
