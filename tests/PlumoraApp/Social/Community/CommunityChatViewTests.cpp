#include "CommunityChatTestParts.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The parts offscreen, as a page reaches them from QML: properties follow, buttons call the
// controller's invokables.
class CommunityChatView : public CommunityChatTest
{
protected:
    ::testing::AssertionResult load()
    {
        const auto loaded = view.load(fixtureUrl(QStringLiteral("qml/Social/CommunityChatProbe.qml")),
                                      {{"chat", QVariant::fromValue<QObject*>(&state)},
                                       {"controller", QVariant::fromValue<QObject*>(&controller)}},
                                      {320, 200});
        if (loaded && !view.warnings().isEmpty())
            return ::testing::AssertionFailure() << view.warnings().join('\n').toStdString();
        return loaded;
    }
    QmlViewHelper view;
};

TEST_F(CommunityChatView, AnotherUsersBroadcastWhileThePageIsHiddenShowsTheUnreadDot)
{
    ASSERT_TRUE(load());
    service.fetchAnswer = [] { return snapshotOf({message(-60)}); };
    controller.startCommunityChatMonitoring(false);
    EXPECT_FALSE(view.findItem("unreadDot")->isVisible()) << "the first load marks nothing";

    service.broadcast(CommunityChatServiceEvent::upsert(message(1, QStringLiteral("psst"))));
    EXPECT_TRUE(view.findItem("unreadDot")->isVisible());

    ASSERT_TRUE(view.click(QStringLiteral("openButton")));
    EXPECT_TRUE(page.presented);
    EXPECT_FALSE(view.findItem("unreadDot")->isVisible());
    EXPECT_EQ(view.property("statusLine", "text"), QVariant("Live in Global Chat"));
}

TEST_F(CommunityChatView, SixHundredAndOneCharactersAreRefusedAndStayInTheComposer)
{
    ASSERT_TRUE(load());
    const QString tooLong = QString::fromUtf8("🙂").repeated(601);
    state.setCommunityChatDraft(tooLong);
    ASSERT_TRUE(view.click(QStringLiteral("sendButton")));
    EXPECT_TRUE(service.sends.empty());
    EXPECT_EQ(view.property("statusLine", "text"),
              QVariant("Community chat messages max out at 600 characters."));
    EXPECT_EQ(view.property("composer", "text"), QVariant(tooLong));
}

TEST_F(CommunityChatView, ASentMessageEmptiesTheComposerAndShowsWhereItWent)
{
    ASSERT_TRUE(load());
    service.sendAnswer = [this](const FakeCommunityChatService::SentRequest& request) {
        return CommunityChatSendResult{CommunityChatSendResult::Kind::sent,
                                       message(0, request.body, request.channel, kUserID)};
    };
    state.setCommunityChatDraft(QString::fromUtf8("🙂").repeated(600));
    ASSERT_TRUE(view.click(QStringLiteral("sendButton")));
    EXPECT_EQ(service.sends.size(), 1u);
    EXPECT_EQ(view.property("composer", "text"), QVariant(QString()));
    EXPECT_EQ(view.property("statusLine", "text"), QVariant("Sent to Global Chat"));
}

} // namespace
} // namespace plumora::testing
