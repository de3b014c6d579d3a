// The collection cards on the inventory page: a person whose companion has part accessories and
// who has started one sees its card, with the bar of the parts they have, above the accessories;
// with 40 tokens, "Complete it" finishes the accessory and the spend reaches the backend.

#include "Journeys/Journey.h"
#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"

#include <QDate>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>

namespace plumora::testing {
namespace {

// Where the panel shows them, from its top-left corner.
// The Inventory tab, the third after Home and Daily Quests.
constexpr QPoint collectionInventoryTab(224, 66);
// The band of the first card's bar of parts (three segments, the first two lit), with room for
// the status line above the page, which may or may not show.
constexpr QRect firstCardBar(90, 262, 320, 64);
// The card's "Complete it · 40" button, from the bar's first row.
constexpr QPoint completeButtonBelowBar(130, 40);

// Zuva, the companion of a first start, whose accessories come in parts.
class CollectionJourney : public Journey
{
protected:
    std::optional<QString> offeredCompanions() const override { return std::nullopt; }

    // Stores two of the three parts of Zuva's top hat for the person, as earning them would
    // have, and 40 tokens earned yesterday that the backend has not heard of yet.
    void startTheTopHatWithFortyTokens(const std::string& user) const
    {
        Json defaults = readDefaults();
        defaults["plumora.collectionStateByUserKey"] = {
            {user, {{"partsByAccessoryID", {{"top_hat", 2}}}, {"completedAccessoryIDs", Json::array()}}}};
        const std::string yesterday =
            QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        defaults["plumora.pendingGrantsByUserKey"] = {
            {user,
             {{"grants",
               {{{"idempotencyKey", yesterday + "|mission_claim|journey"},
                 {"event", "missionClaim"},
                 {"localDay", yesterday},
                 {"createdAt", 0},
                 {"tokenDelta", 40},
                 {"revealPending", false},
                 {"status", "pending"}}}}}}};
        QSaveFile out(defaultsFile());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(defaults.dump()));
        ASSERT_TRUE(out.commit());
    }

    // The status of the person's grant with that key as the program stored it; "" for none.
    std::string storedGrantStatus(const std::string& user, const std::string& key) const
    {
        const Json ledger =
            readDefaults().value("plumora.pendingGrantsByUserKey", Json::object()).value(user, Json());
        if (!ledger.is_object() || !ledger.contains("grants"))
            return {};
        for (const Json& grant : ledger.at("grants"))
            if (grant.value("idempotencyKey", std::string()) == key)
                return grant.value("status", std::string());
        return {};
    }

    static bool brandBlue(QColor c)
    {
        return c.blue() > 200 && c.red() < 80 && c.green() > 90 && c.green() < 170;
    }
    // The lit segments' pixels in the bar's band, and the band's first row that has some.
    struct Bar
    {
        int litPixels = 0;
        int firstRow = -1;
    };
    Bar cardBar()
    {
        Bar bar;
        const auto open = panel();
        if (!open)
            return bar;
        const QImage picture = m_screen->grab(firstCardBar.translated(open->geometry.topLeft()));
        for (int y = 0; y < picture.height(); ++y) {
            int inRow = 0;
            for (int x = 0; x < picture.width(); ++x)
                inRow += brandBlue(picture.pixelColor(x, y)) ? 1 : 0;
            // A row of the segments, not of the count's glyph and digits below them.
            if (inRow > 100 && bar.firstRow < 0)
                bar.firstRow = firstCardBar.top() + y;
            bar.litPixels += inRow;
        }
        return bar;
    }
};

TEST_F(CollectionJourney, AStartedPartAccessoryShowsItsCardAndFortyTokensFinishIt)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(switchToZuvaFromTheTray());
    ASSERT_NO_FATAL_FAILURE(quit());
    const std::string user = accountUserKey();
    ASSERT_FALSE(user.empty()) << "the local backend keeps no account";
    ASSERT_NO_FATAL_FAILURE(startTheTopHatWithFortyTokens(user));

    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion()) << "Zuva did not come back";
    const std::string earned =
        QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")).toStdString() +
        "|mission_claim|journey";
    ASSERT_TRUE(waitUntil([&] { return storedGrantStatus(user, earned) == "confirmed"; }, stepTimeout))
        << "the 40 tokens did not reach the backend";
    ASSERT_TRUE(openPanel());
    ASSERT_TRUE(waitForPanelToSettle());
    ASSERT_NO_FATAL_FAILURE(clickInPanel(collectionInventoryTab));
    // Two of the three segments lit: about two thirds of the bar's width, 6 points high.
    Bar twoParts;
    EXPECT_TRUE(waitUntil(
        [&] {
            twoParts = cardBar();
            return twoParts.litPixels > 600;
        },
        stepTimeout))
        << "the top hat's card with its two parts did not show";
    screenshot(QStringLiteral("collection-cards"));
    ASSERT_GE(twoParts.firstRow, 0);

    ASSERT_TRUE(waitForPanelToSettle());
    ASSERT_NO_FATAL_FAILURE(
        clickInPanel(QPoint(completeButtonBelowBar.x(), twoParts.firstRow + completeButtonBelowBar.y())));
    EXPECT_TRUE(waitUntil([&] { return cardBar().litPixels > twoParts.litPixels * 4 / 3; }, stepTimeout))
        << "the third segment did not light up";
    EXPECT_TRUE(waitUntil([&] { return storedGrantStatus(user, "part_purchase|top_hat") == "confirmed"; },
                          stepTimeout))
        << "the spend did not reach the backend";
    screenshot(QStringLiteral("collection-card-complete"));
    ASSERT_NO_FATAL_FAILURE(quit());
    const Json collection = readDefaults().at("plumora.collectionStateByUserKey").at(user);
    EXPECT_EQ(collection.at("completedAccessoryIDs"), Json::array({"top_hat"}));
}

} // namespace
} // namespace plumora::testing
