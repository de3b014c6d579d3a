#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

namespace plumora::testing {

namespace {

// The user section's header, right of its avatar and title, from the panel's top-left corner.
constexpr QPoint userHeaderFromTop(300, 200);
// Below the panel's header and the status line.
constexpr int settingsPageTop = 170;

} // namespace

void Journey::closeTheSettingsUserSection()
{
    const Step step(*this);
    const auto open = panel();
    ASSERT_TRUE(open) << "the panel is not open";
    const int heightBefore = open->geometry.height();
    clickInPanel(userHeaderFromTop);
    // The closed page is shorter than the open editor's, on every screen the journeys use.
    ASSERT_TRUE(waitUntil([&] { return panel() && panel()->geometry.height() < heightBefore; }, stepTimeout))
        << "the user section did not close";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_TRUE(waitForSettingsPageToHold()) << "the page kept moving";
}

void Journey::openSettingsSection(QPoint headerFromTop)
{
    const Step step(*this);
    const auto open = panel();
    ASSERT_TRUE(open) << "the panel is not open";
    const int heightBefore = open->geometry.height();
    bool opened = false;
    for (int attempt = 0; attempt < 2 && !opened; ++attempt) {
        clickInPanel(headerFromTop);
        opened =
            waitUntil([&] { return panel() && panel()->geometry.height() > heightBefore; }, stepTimeout / 2);
    }
    ASSERT_TRUE(opened) << "the section did not open";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_TRUE(waitForSettingsPageToHold()) << "the page kept moving";
}

bool Journey::waitForSettingsPageToHold()
{
    QImage last;
    return waitUntil(
        [&] {
            const auto open = panel();
            if (!open)
                return false;
            const QRect geometry = open->geometry;
            const QImage now = m_screen->grab(QRect(geometry.left(), geometry.top() + settingsPageTop,
                                                    geometry.width(), geometry.height() - settingsPageTop));
            const bool held = now == last;
            last = now;
            return held;
        },
        stepTimeout);
}

} // namespace plumora::testing
