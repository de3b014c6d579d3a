// The diagnostics journal from the settings page, with the defaults (no developer switch): under
// a guest's feedback form, Reveal Folder shows the journal's folder in the desktop's file manager
// (a stand-in on the journey's bus) and Export Bundle writes a zip archive where the save dialog
// points.

#include "Journeys/Journey.h"
#include "Journeys/JourneyFileManager.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <X11/keysym.h>

namespace plumora::testing {
namespace {
namespace diagnostics_footer {

// A guest's Send Feedback, and with the form open the diagnostics row's two buttons above the
// footer, from the panel's left and bottom edges.
constexpr QPoint sendFeedbackFromBottomLeft(120, 93);
constexpr QPoint revealFromBottomLeft(120, 140);
constexpr QPoint exportFromBottomLeft(320, 140);

class DiagnosticsFooterJourney : public Journey
{
protected:
    QPoint inThePanel(QPoint fromBottomLeft)
    {
        const auto open = panel();
        return open ? QPoint(fromBottomLeft.x(), open->geometry.height() - fromBottomLeft.y())
                    : fromBottomLeft;
    }
};

TEST_F(DiagnosticsFooterJourney, AGuestRevealsTheJournalsFolderAndExportsItsBundleFromTheSettings)
{
    JourneyFileManager fileManager;
    ASSERT_TRUE(fileManager.start(m_desktop->busAddress())) << "cannot offer the file manager on the bus";
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(openPanel()) << "the panel did not open from the tray";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    const int heightBefore = panel()->geometry.height();
    clickInPanel(inThePanel(sendFeedbackFromBottomLeft));
    ASSERT_TRUE(waitForPanelHeightOtherThan(heightBefore)) << "Send Feedback did not open the form";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_TRUE(waitForSettingsPageToHold()) << "the form kept moving";
    screenshot(QStringLiteral("settings-diagnostics-row"));

    clickInPanel(inThePanel(revealFromBottomLeft));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Revealed diagnostics folder")))
        << "Reveal Folder did nothing";
    ASSERT_TRUE(waitUntil([&] { return !fileManager.shownItems().empty(); }, stepTimeout))
        << "the file manager was not asked to show the folder";
    const QString folder = QUrl(fileManager.shownItems().front().value(0)).toLocalFile();
    EXPECT_EQ(QDir(folder).dirName(), QStringLiteral("Diagnostics")) << folder.toStdString();

    const auto open = panel();
    ASSERT_TRUE(open);
    const QImage beforeDialog = m_screen->grab(open->geometry);
    clickInPanel(inThePanel(exportFromBottomLeft));
    ASSERT_TRUE(waitUntil([&] { return changedPixels(beforeDialog, m_screen->grab(open->geometry)) > 5000; },
                          stepTimeout))
        << "Export Bundle opened no dialog";
    screenshot(QStringLiteral("settings-diagnostics-dialog"));
    const QString archive = QDir(homeFolder()).filePath(QStringLiteral("for-support.zip"));
    m_hands->chord(XK_Control_L, XK_l);
    m_hands->chord(XK_Control_L, XK_a);
    m_hands->type(archive);
    m_hands->tap(XK_Return);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Exported diagnostics bundle")))
        << "the export did not finish";
    EXPECT_GT(QFileInfo(archive).size(), 100) << "no archive at " << archive.toStdString();
    EXPECT_TRUE(waitUntil([&] { return fileManager.shownItems().size() == 2; }, stepTimeout))
        << "the archive was not shown";
}

} // namespace diagnostics_footer
} // namespace
} // namespace plumora::testing
