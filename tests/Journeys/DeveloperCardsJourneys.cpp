// The developer tab's lower cards with the developer switch on: the diagnostics card's Reveal
// Folder shows the journal's folder in the desktop's file manager (a stand-in on the journey's
// bus) and its Export Bundle writes a zip archive where the save dialog points; the proactivity
// card's rows tick every second while it is on screen. The cards stand labs first, and the runtime
// card's grid opens with the onboarding's tiles, whose Redo Onboarding signs the person out.
//
// The wheel reaches the lower cards as a person's does, a notch at a time, until what a screen
// reader names shows.

#include "Journeys/DoruDevTabJourney.h"
#include "Journeys/JourneyFileManager.h"

#include <QDir>
#include <QUrl>

#include <limits>

namespace plumora::testing {
namespace {

// The save dialog's Save button, from the panel's bottom-left.
inline constexpr QPoint kCardsSaveButtonFromBottomLeft(265, 127);

class DeveloperCardsJourney : public DoruDevTabJourney
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment = DoruDevTabJourney::extraProgramEnvironment();
        environment.insert(QStringLiteral("PLUMORA_DEV_MODE"), QStringLiteral("1"));
        return environment;
    }

    // Signed up earlier and the developer tab turned to what is named `name`: answers the panel.
    std::optional<QRect> openTheDevTabAt(const QString& name)
    {
        if (!returnToTheSettings())
            return std::nullopt;
        const std::optional<QRect> dev = openTheDevTab();
        return dev && devItemInView(name) ? dev : std::nullopt;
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

    const std::optional<QRect> dev = openTheDevTabAt(QStringLiteral("Export Bundle"));
    ASSERT_TRUE(dev) << "the developer tab never showed the diagnostics card";
    screenshot(QStringLiteral("diagnostics-card"));

    ASSERT_TRUE(tapDevItem(QStringLiteral("Reveal Folder")));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Revealed diagnostics folder")));
    ASSERT_TRUE(waitUntil([&] { return !fileManager.shownItems().empty(); }, stepTimeout))
        << "the file manager was not asked to show the folder";
    const QString folder = QUrl(fileManager.shownItems().front().value(0)).toLocalFile();
    EXPECT_EQ(QDir(folder).dirName(), QStringLiteral("Diagnostics")) << folder.toStdString();
    EXPECT_TRUE(folder.startsWith(homeFolder())) << folder.toStdString();

    const QImage beforeDialog = m_screen->grab(*dev);
    ASSERT_TRUE(tapDevItem(QStringLiteral("Export Bundle")));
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
    // The Gap, Input pause, Arrival and Cap rows: two rows of two chips.
    ASSERT_TRUE(openTheDevTabAt(QStringLiteral("Cap")))
        << "the developer tab never showed the proactivity card";
    const std::optional<QRect> gap = devItemInView(QStringLiteral("Gap"));
    const std::optional<QRect> cap = accessibleBounds(QStringLiteral("Cap"));
    ASSERT_TRUE(gap && cap) << "the proactivity rows are not in view together";
    screenshot(QStringLiteral("proactivity-card"));
    const QRect rows = gap->united(*cap);
    for (int tick = 0; tick < 3; ++tick) {
        const QImage before = m_screen->grab(rows);
        EXPECT_TRUE(waitUntil([&] { return changedPixels(before, m_screen->grab(rows)) > 8; }, 2s))
            << "the rows did not change within two seconds (reading " << tick + 1 << ")";
    }
}

TEST_F(DeveloperCardsJourney, TheCardsStandInTheirOrderAndRedoOnboardingLeadsTheRuntimeGridAndSignsOut)
{
    ASSERT_TRUE(returnToTheSettings()) << "the settings did not show";
    ASSERT_TRUE(openTheDevTab()) << "the developer tab never opened";
    // Every card is laid out, on screen or below the fold: their headings top to bottom.
    int above = std::numeric_limits<int>::min();
    for (const char* heading :
         {"Engagement Lab", "Journey Lab", "Gift Animation Lab", "Companion Runtime", "Conversation Gestures",
          "Companion Tuning", "Jump Lab", "Browser Awareness", "Proactivity", "Export Bundle"}) {
        const std::optional<QRect> card = accessibleBounds(QString::fromLatin1(heading));
        ASSERT_TRUE(card) << "no " << heading << " on the developer tab";
        EXPECT_GT(card->top(), above) << heading << " stands above the card before it";
        above = card->top();
    }

    const std::optional<QRect> onboarding = devItemInView(QStringLiteral("Onboarding"));
    ASSERT_TRUE(onboarding) << "no Onboarding tile";
    const std::optional<QRect> redo = accessibleBounds(QStringLiteral("Redo Onboarding"));
    const std::optional<QRect> surprise = accessibleBounds(QStringLiteral("A Surprise"));
    ASSERT_TRUE(redo && surprise);
    EXPECT_EQ(redo->top(), onboarding->top()) << "the onboarding's tiles share the grid's first row";
    EXPECT_GT(redo->left(), onboarding->left());
    EXPECT_GT(surprise->top(), onboarding->top()) << "the triggers come after the onboarding's tiles";
    screenshot(QStringLiteral("developer-onboarding-tiles"));

    ASSERT_TRUE(tapDevItem(QStringLiteral("Redo Onboarding")));
    EXPECT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_out")))
        << "Redo Onboarding did not sign the person out";
}

} // namespace
} // namespace plumora::testing
