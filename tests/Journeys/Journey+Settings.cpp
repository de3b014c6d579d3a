#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QElapsedTimer>

namespace plumora::testing {

namespace {

// The user section's header, right of its avatar and title, from the panel's top-left corner.
constexpr QPoint userHeaderFromTop(300, 200);
// Below the panel's header and the status line.
constexpr int settingsPageTop = 170;
// The band under the user section's header that its editor fills, and how much of it changes
// when the editor gives way to the sections below.
constexpr int editorTop = 240;
constexpr int editorHeight = 120;
constexpr int editorChangedPixels = 4000;
// The band below a section's header that its body fills once it opens.
constexpr int sectionBodyOffset = 30;
constexpr int sectionBodyHeight = 60;
constexpr int sectionChangedPixels = 2000;

} // namespace

void Journey::closeTheSettingsUserSection()
{
    const Step step(*this);
    const auto open = panel();
    ASSERT_TRUE(open) << "the panel is not open";
    const int heightBefore = open->geometry.height();
    // Under the user section's header: the editor, or once it closes the next sections.
    const auto underTheHeader = [this] {
        const auto shown = panel();
        return shown ? m_screen->grab(QRect(shown->geometry.left(), shown->geometry.top() + editorTop,
                                            shown->geometry.width(), editorHeight))
                     : QImage();
    };
    const QImage editor = underTheHeader();
    clickInPanel(userHeaderFromTop);
    // The closed page is shorter than the open editor's; where it still fills the panel's room
    // (a small screen), the sections move up under the header instead.
    ASSERT_TRUE(waitUntil(
        [&] {
            return panel() && (panel()->geometry.height() < heightBefore ||
                               changedPixels(editor, underTheHeader()) > editorChangedPixels);
        },
        stepTimeout))
        << "the user section did not close";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_TRUE(waitForSettingsPageToHold()) << "the page kept moving";
}

void Journey::openTheSettingsWithTheUserSectionClosed()
{
    const Step step(*this);
    // Home, Daily Quests, Inventory, Friends, Settings.
    constexpr int settingsTab = 4;
    ASSERT_TRUE(openPanelOnTab(settingsTab)) << "the settings tab did not open";
    ASSERT_NO_FATAL_FAILURE(closeTheSettingsUserSection());
}

void Journey::openSettingsSection(QPoint headerFromTop)
{
    const Step step(*this);
    const auto open = panel();
    ASSERT_TRUE(open) << "the panel is not open";
    const int heightBefore = open->geometry.height();
    // Under the header: the next section's header, or once it opens the section's body.
    const auto underTheHeader = [this, headerFromTop] {
        const auto shown = panel();
        return shown ? m_screen->grab(QRect(shown->geometry.left(),
                                            shown->geometry.top() + headerFromTop.y() + sectionBodyOffset,
                                            shown->geometry.width(), sectionBodyHeight))
                     : QImage();
    };
    const QImage closed = underTheHeader();
    bool opened = false;
    for (int attempt = 0; attempt < 2 && !opened; ++attempt) {
        clickInPanel(headerFromTop);
        // The panel grows by the open section; where the closed page already fills the panel's
        // room (a small screen), the body shows under the header instead.
        opened = waitUntil(
            [&] {
                return panel() && (panel()->geometry.height() > heightBefore ||
                                   changedPixels(closed, underTheHeader()) > sectionChangedPixels);
            },
            stepTimeout / 2);
    }
    ASSERT_TRUE(opened) << "the section did not open";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_TRUE(waitForSettingsPageToHold()) << "the page kept moving";
}

bool Journey::waitForSettingsPageToHold()
{
    // Shorter than a text caret's half-second blink, far longer than a loaded scroll's frames.
    constexpr qint64 heldMilliseconds = 300;
    QImage last;
    QElapsedTimer held;
    return waitUntil(
        [&] {
            const auto open = panel();
            if (!open)
                return false;
            const QRect geometry = open->geometry;
            const QImage now = m_screen->grab(QRect(geometry.left(), geometry.top() + settingsPageTop,
                                                    geometry.width(), geometry.height() - settingsPageTop));
            if (now != last || !held.isValid()) {
                last = now;
                held.start();
                return false;
            }
            return held.elapsed() >= heldMilliseconds;
        },
        stepTimeout);
}

} // namespace plumora::testing
