#include "IntegrationsTestFixture.h"

#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/Shell/OverlayRootOnTheModel.h"
#include "TestSupport/QmlViewHelper.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The real bubble on the overlay's stage over the production composition, offscreen.
class IntegrationOfferBubbleView : public IntegrationsTest
{
protected:
    void showBubble()
    {
        model->desktopSubsystemParts().stage->desktopStage->setDesktopCompanionProgress(0.5);
        ASSERT_TRUE(testing::loadOverlayRootOnTheModel(view, *model, {1200, 800}));
    }
    bool shows(const char* objectName) const
    {
        const QQuickItem* item = view.findItem(QString::fromLatin1(objectName));
        return item && item->isVisible();
    }
    QString title() const
    {
        const QQuickItem* item = view.findItem(QStringLiteral("integrationOfferTitle"));
        return item ? item->property("text").toString() : QString();
    }

    QmlViewHelper view;
};

TEST_F(IntegrationOfferBubbleView, OfferingThenAwaitingThenConnectedWithButtonsOnlyWhileOffering)
{
    composio.list = ScriptedReply::json(integrationsList({gmail()}));
    composio.statuses = {ScriptedReply::json(Json{{"status", "ACTIVE"}})};
    buildSignedIn();
    session().handleIntegrationCandidate(QStringLiteral("gmail"));
    showBubble();
    EXPECT_EQ(title(), QStringLiteral("Connect Gmail?"));
    EXPECT_TRUE(shows("integrationOfferButtons"));
    EXPECT_FALSE(shows("integrationOfferSpinner"));
    EXPECT_TRUE(shows("integrationOfferLinkSymbol")) << "no logo listed";

    ASSERT_TRUE(view.click(QStringLiteral("integrationOfferYes")));
    EXPECT_EQ(session().offerPhase(),
              IntegrationsSession::OfferPhase::awaitingOAuth(QStringLiteral("gmail")));
    EXPECT_EQ(title(), QStringLiteral("Finishing connection\u2026"));
    EXPECT_TRUE(shows("integrationOfferSpinner"));
    EXPECT_FALSE(shows("integrationOfferButtons"));

    composio.list = ScriptedReply::json(integrationsList({gmail("ACTIVE")}));
    ASSERT_TRUE(advanceUntil([&] { return session().justConnectedSlug().has_value(); }, seconds(10)));
    EXPECT_EQ(title(), QStringLiteral("Gmail connected!"));
    EXPECT_FALSE(shows("integrationOfferSpinner"));
    EXPECT_FALSE(shows("integrationOfferButtons"));
}

TEST_F(IntegrationOfferBubbleView, NoAndNotNowAnswerForTheUserAnUnlistedSlugIsCapitalised)
{
    composio.list = ScriptedReply::json(integrationsList({calendar()}));
    buildSignedIn();
    session().handleIntegrationCandidate(QStringLiteral("gmail"));
    showBubble();
    EXPECT_EQ(title(), QStringLiteral("Connect Gmail?"));
    EXPECT_EQ(view.property(QStringLiteral("integrationOfferFrame"), "height"),
              view.property(QStringLiteral("integrationOfferGlass"), "height"))
        << "the frame follows the measured glass";
    ASSERT_TRUE(view.click(QStringLiteral("integrationOfferNotNow")));
    EXPECT_TRUE(session().isSnoozed(QStringLiteral("gmail")));
    EXPECT_EQ(session().offerPhase(), IntegrationsSession::OfferPhase::idle());
    EXPECT_TRUE(view.waitFor([&] { return !shows("integrationOfferContent"); })) << "the stage takes it down";

    session().handleIntegrationCandidate(QStringLiteral("googlecalendar"));
    EXPECT_EQ(title(), QStringLiteral("Connect Google Calendar?"));
    ASSERT_TRUE(view.click(QStringLiteral("integrationOfferNo")));
    EXPECT_TRUE(session().isPermanentlyDeclined(QStringLiteral("googlecalendar")));
}

TEST_F(IntegrationOfferBubbleView, OnlyAnHttpsLogoIsLoaded)
{
    Json secure = gmail();
    secure["logoUrl"] = "https://logos.example/gmail.png";
    Json plain = calendar();
    plain["logoUrl"] = "http://logos.example/calendar.png";
    composio.list = ScriptedReply::json(integrationsList({secure, plain}));
    buildSignedIn();
    IntegrationOfferBubbleModel& bubble = *model->toolsParts().integrationOffer;
    session().handleIntegrationCandidate(QStringLiteral("gmail"));
    EXPECT_EQ(bubble.remoteLogo(), QUrl(QStringLiteral("https://logos.example/gmail.png")));
    session().dismissCurrentOffer();
    session().handleIntegrationCandidate(QStringLiteral("googlecalendar"));
    EXPECT_EQ(bubble.content(), QStringLiteral("offering"));
    EXPECT_TRUE(bubble.remoteLogo().isEmpty());
}

} // namespace
} // namespace plumora::testing
