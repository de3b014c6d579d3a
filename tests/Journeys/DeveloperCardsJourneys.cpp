// The developer tab's lower cards with the developer switch on: the diagnostics card's Reveal
// Folder shows the journal's folder in the desktop's file manager (a stand-in on the journey's
// bus) and its Export Bundle writes a zip archive where the save dialog points; the proactivity
// card's rows tick every second while it is on screen.
//
// The wheel reaches the lower cards as a person's does, a notch at a time (see turnTheWheel).

#include "Journeys/DoruDevTabJourney.h"
#include "Journeys/JourneyFileManager.h"

#include <QDir>
#include <QUrl>

namespace plumora::testing {
namespace {

// Notches back up from the tab's end to each card: the gift animation lab is the last card, the
// diagnostics card right above it.
inline constexpr int kCardsNotchesUpToTheDiagnostics = 11;
inline constexpr int kCardsNotchesUpToTheProactivity = 19;
// The diagnostics card's two tiles from the panel's bottom-left once the wheel has brought it up.
inline constexpr QPoint kCardsRevealTileFromBottomLeft(131, 361);
inline constexpr QPoint kCardsExportTileFromBottomLeft(321, 361);
// The save dialog's Save button, from the panel's bottom-left.
inline constexpr QPoint kCardsSaveButtonFromBottomLeft(265, 127);
// The proactivity card's Gap, Input pause, Arrival and Cap rows from the panel's bottom-left:
// their area's top-left and size (below the browser card, whose capture time changes too).
inline constexpr QRect kCardsProactivityRowsFromBottomLeft(20, 180, 400, 85);

class DeveloperCardsJourney : public DoruDevTabJourney
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment = DoruDevTabJourney::extraProgramEnvironment();
        environment.insert(QStringLiteral("PLUMORA_DEV_MODE"), QStringLiteral("1"));
        return environment;
    }

    // Signed up earlier and the developer tab turned to its end, then `notchesUp` back: answers
    // the panel.
    std::optional<QRect> openTheDevTabUpFromTheEnd(int notchesUp)
    {
        if (!returnToTheSettings())
            return std::nullopt;
        return openTheDevTabBackFromItsEnd(notchesUp);
    }
    static QPoint fromBottomLeft(const QRect& panelGeometry, QPoint place)
    {
        return QPoint(panelGeometry.left() + place.x(), panelGeometry.bottom() - place.y());
    }
};

TEST_F(DeveloperCardsJourney, RevealShowsTheJournalsFolderAndExportWritesAZipWhereTheDialogPoints)
{
    JourneyFileManager fileManager;
    ASSERT_TRUE(fileManager.start(m_desktop->busAddress())) << "cannot offer the file manager on the bus";
    // The save dialog starts in the documents folder.
    const QString documents = QDir(homeFolder()).filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(documents));

    const std::optional<QRect> dev = openTheDevTabUpFromTheEnd(kCardsNotchesUpToTheDiagnostics);
    ASSERT_TRUE(dev) << "the developer tab never opened";
    screenshot(QStringLiteral("diagnostics-card"));

    m_hands->click(fromBottomLeft(*dev, kCardsRevealTileFromBottomLeft));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Revealed diagnostics folder")));
    ASSERT_TRUE(waitUntil([&] { return !fileManager.shownItems().empty(); }, stepTimeout))
        << "the file manager was not asked to show the folder";
    const QString folder = QUrl(fileManager.shownItems().front().value(0)).toLocalFile();
    EXPECT_EQ(QDir(folder).dirName(), QStringLiteral("Diagnostics")) << folder.toStdString();
    EXPECT_TRUE(folder.startsWith(homeFolder())) << folder.toStdString();

    const QImage beforeDialog = m_screen->grab(*dev);
    m_hands->click(fromBottomLeft(*dev, kCardsExportTileFromBottomLeft));
    ASSERT_TRUE(
        waitUntil([&] { return changedPixels(beforeDialog, m_screen->grab(*dev)) > 5000; }, stepTimeout))
        << "Export Bundle opened no dialog";
    screenshot(QStringLiteral("diagnostics-export-dialog"));
    // The dialog proposes the journal's archive name in the documents folder: Save takes it.
    m_hands->click(fromBottomLeft(*dev, kCardsSaveButtonFromBottomLeft));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Exported diagnostics bundle")));
    const QStringList archives =
        QDir(documents).entryList({QStringLiteral("Fablewisp-Diagnostics-*.zip")}, QDir::Files);
    ASSERT_EQ(archives.size(), 1) << "no archive in " << documents.toStdString();
    EXPECT_GT(QFileInfo(QDir(documents).filePath(archives.front())).size(), 100);
    EXPECT_TRUE(waitUntil([&] { return fileManager.shownItems().size() == 2; }, stepTimeout))
        << "the archive was not shown";
    // The dialog has gone and the card shows as before.
    EXPECT_TRUE(waitUntil([&] { return changedPixels(beforeDialog, m_screen->grab(*dev)) < 2000; }, 10s))
        << "the dialog stayed";
    screenshot(QStringLiteral("diagnostics-exported"));
}

TEST_F(DeveloperCardsJourney, TheProactivityRowsTickEverySecond)
{
    const std::optional<QRect> dev = openTheDevTabUpFromTheEnd(kCardsNotchesUpToTheProactivity);
    ASSERT_TRUE(dev) << "the developer tab never opened";
    screenshot(QStringLiteral("proactivity-card"));
    const QRect rows(fromBottomLeft(*dev, kCardsProactivityRowsFromBottomLeft.topLeft()),
                     kCardsProactivityRowsFromBottomLeft.size());
    for (int tick = 0; tick < 3; ++tick) {
        const QImage before = m_screen->grab(rows);
        EXPECT_TRUE(waitUntil([&] { return changedPixels(before, m_screen->grab(rows)) > 8; }, 2s))
            << "the rows did not change within two seconds (reading " << tick + 1 << ")";
    }
}

} // namespace
} // namespace plumora::testing
