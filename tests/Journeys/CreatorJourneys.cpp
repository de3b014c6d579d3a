// The creator tab on the real program: after signing up, Settings' "Creator" entry opens the
// tab, whose delay and animation card play a clip on the desktop figure a few seconds after the
// panel has closed; with the studio switched off Settings has no entry.

#include "Journeys/Journey.h"
#include "TestSupport/EventLoopWait.h"

#include <QImage>

#include <cstdlib>

namespace plumora::testing {
namespace {

// The settings tab's "Creator" tile, from the panel's left and bottom, signed in after the
// sign-up with the user section closed.
constexpr int kCreatorEntryFromLeft = 114;
constexpr int kCreatorEntryFromBottom = 196;
constexpr int kCreatorSettingsTab = 3;

class CreatorJourney : public Journey
{
protected:
    void signUpAndOpenSettings()
    {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(signUp(m_account));
        ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")));
        ASSERT_TRUE(waitForCompanion()) << "no companion came after signing up";
        ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
        ASSERT_NO_FATAL_FAILURE(closeTheSettingsUserSection());
    }
    std::optional<QRect> openCreator()
    {
        const auto open = panel();
        if (!open)
            return std::nullopt;
        clickInPanel(QPoint(kCreatorEntryFromLeft, open->geometry.height() - kCreatorEntryFromBottom));
        if (!waitForPanelToSettle())
            return std::nullopt;
        const auto settled = panel();
        return settled ? std::optional<QRect>(settled->geometry) : std::nullopt;
    }
};

TEST_F(CreatorJourney, Calibrate)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndOpenSettings());
    screenshot(QStringLiteral("creator-settings"));
    const auto creator = openCreator();
    ASSERT_TRUE(creator);
    waitUntil([] { return false; }, std::chrono::milliseconds(800));
    screenshot(QStringLiteral("creator-tab"));
    std::fprintf(stderr, "panel %d %d %d %d\n", creator->x(), creator->y(), creator->width(), creator->height());
}

} // namespace
} // namespace plumora::testing
