// The sign-in page's provider tiles follow what the backend offers, whichever way the program
// found its backend: the one it starts for itself, or one named in the runtime configuration.

#include "Journeys/BackendJourney.h"

#include "Journeys/JourneyHands.h"
#include "Journeys/JourneyScreen.h"
#include "TestSupport/EventLoopWait.h"

#include <QFile>

namespace plumora::testing {
namespace {

class SignInProviderJourney : public BackendJourney
{
protected:
    // The guest's first panel, its sign-in page holding still; the pointer rests away from it,
    // where no tile's hover changes the look.
    std::optional<QRect> openTheSignInPage()
    {
        if (!openPanel() || !waitForPanelToSettle())
            return std::nullopt;
        m_hands->moveTo(QPoint(40, m_screen->size().height() - 40));
        if (!waitForSettingsPageToHold() || !panel())
            return std::nullopt;
        return panel()->geometry;
    }

    // The Google tile and the compact row under it, below the header's moving backdrop.
    QImage providerTiles(const QRect& shownPanel)
    {
        return m_screen->grab(QRect(shownPanel.topLeft() + QPoint(30, 170), QSize(388, 190)));
    }
};

TEST_F(SignInProviderJourney, AProviderTheBackendDoesNotOfferIsDimmedHoweverTheBackendWasFound)
{
    // The backend the program starts for itself offers no provider: the tiles are inert.
    ASSERT_TRUE(QFile::remove(applicationSupport() + QStringLiteral("/runtime-config.json")));
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto builtIn = openTheSignInPage();
    ASSERT_TRUE(builtIn) << "the sign-in page did not show";
    const QImage inertTiles = providerTiles(*builtIn);
    screenshot(QStringLiteral("sign-in-providers-built-in"));
    ASSERT_NO_FATAL_FAILURE(quit());

    // The same backend program named as a hosted project would be: the page asks it which
    // providers it offers and dims them the same way.
    ASSERT_NO_FATAL_FAILURE(pointTheHomeAtTheBackend());
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto named = openTheSignInPage();
    ASSERT_TRUE(named) << "the sign-in page did not show";
    QImage namedTiles;
    EXPECT_TRUE(waitUntil(
        [&] {
            namedTiles = providerTiles(*named);
            return changedPixels(inertTiles, namedTiles) < 400;
        },
        stepTimeout))
        << "a provider the named backend does not offer looks live";
    screenshot(QStringLiteral("sign-in-providers-named"));
    ASSERT_NO_FATAL_FAILURE(quit());

    // Once that backend can sign someone in with a provider, its buttons are live.
    m_backend.setProviderUser(
        m_backend.addUser(QStringLiteral("grace@example.com"), QStringLiteral("hopper-1906")));
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto offering = openTheSignInPage();
    ASSERT_TRUE(offering) << "the sign-in page did not show";
    EXPECT_TRUE(
        waitUntil([&] { return changedPixels(inertTiles, providerTiles(*offering)) > 2000; }, stepTimeout))
        << "the providers the backend offers still look inert";
    screenshot(QStringLiteral("sign-in-providers-offered"));
    if (HasFailure()) {
        saveImage(inertTiles, QStringLiteral("sign-in-providers-inert-tiles"));
        saveImage(namedTiles, QStringLiteral("sign-in-providers-named-tiles"));
    }
}

} // namespace
} // namespace plumora::testing
