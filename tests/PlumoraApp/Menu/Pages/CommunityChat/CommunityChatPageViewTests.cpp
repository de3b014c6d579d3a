// The community chat page as a person meets it in the panel, offscreen, over the real chat
// controller and a scripted backend: the empty rooms, switching rooms with a draft, clusters and
// their headers, other people's text shown as typed, and the composer's Return and limit.
#include "../../../Social/Community/FakeCommunityChatService.h"
#include "../../MenuScaffoldTestSupport.h"
#include "PlumoraApp/Menu/Pages/CommunityChat/CommunityChatPageParts.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kMenuSurface("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml");
const QString kOtherUser = QStringLiteral("0b7e5c11-0000-4000-8000-000000000b0b");
const QUrl kPublicPictures(QStringLiteral("http://127.0.0.1:54321/storage/v1/object/public/avatars/"));

void collectVisibleWithPrefix(QQuickItem* item, const QString& prefix, QList<QQuickItem*>& found)
{
    if (!item->isVisible())
        return;
    if (item->objectName().startsWith(prefix))
        found.append(item);
    for (QQuickItem* child : item->childItems())
        collectVisibleWithPrefix(child, prefix, found);
}

class CommunityChatPageView : public ::testing::Test
{
protected:
    CommunityChatPageView()
    {
        t.parts.clock.setWallTime(QDateTime(QDate(2026, 3, 3), QTime(15, 4), QTimeZone::systemTimeZone()));
        PlumoraFeatureFlags flags = t.parts.settings.featureFlags();
        flags.globalChat = PlumoraFeatureAvailability::enabled;
        flags.supportChat = PlumoraFeatureAvailability::enabled;
        t.parts.settings.setFeatureFlags(flags);
    }

    PlumoraCommunityChatMessage
    message(int secondsAgo, const QString& body, const QString& author,
            const QString& name = QStringLiteral("Grace"),
            PlumoraCommunityChatChannel channel = PlumoraCommunityChatChannel::general)
    {
        return {.id = QUuid::createUuid(),
                .channel = channel,
                .author = {.id = author, .displayName = name},
                .body = body,
                .createdAt = t.parts.clock.now().addSecs(-secondsAgo)};
    }

    // Opens the page as the friends tile does, with the backend's first answer in place.
    void showPage(QList<PlumoraCommunityChatMessage> general = {})
    {
        service.fetchAnswer = [general] {
            return CommunityChatChannelMessages{{PlumoraCommunityChatChannel::general, general},
                                                {PlumoraCommunityChatChannel::support, {}}};
        };
        ASSERT_TRUE(view.load(kMenuSurface,
                              {{"menu", QVariant::fromValue(t.parts.menu.get())},
                               {"scaffold", QVariant::fromValue(t.scaffold.get())}},
                              {448, 790}));
        controller.startCommunityChatMonitoring(false);
        controller.selectCommunityChatChannel(PlumoraCommunityChatChannel::general);
        controller.toggleCommunityChatPresentation();
        ASSERT_TRUE(view.waitFor([&] { return shown("communityChatPage") != nullptr; }))
            << view.warnings().join('\n').toStdString();
        auto* stack = view.findItem<QQuickItem>("pageStack");
        ASSERT_TRUE(view.waitFor([&] { return !stack->property("busy").toBool(); }));
    }

    QString ownID() const { return t.parts.access.userProfile().id.value_or(QString()); }

    QQuickItem* shown(const QString& name) const
    {
        QQuickItem* page =
            view.findItem<QQuickItem>("pageStack")->property("currentItem").value<QQuickItem*>();
        for (QQuickItem* item : view.findItems(name))
            if (page && (page == item || page->isAncestorOf(item)) && item->isVisible())
                return item;
        return nullptr;
    }
    QList<QQuickItem*> allShown(const QString& name, QQuickItem* within) const
    {
        QList<QQuickItem*> items;
        for (QQuickItem* item : view.findItems(name))
            if (within->isAncestorOf(item) && item->isVisible())
                items.append(item);
        return items;
    }
    QString shownText(const QString& name) const
    {
        QQuickItem* item = shown(name);
        return item ? item->property("text").toString() : QString();
    }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        view.clickItem(*item);
    }
    QList<QQuickItem*> clusters() const
    {
        QList<QQuickItem*> found;
        if (QQuickItem* transcript = shown("communityChatTranscript"))
            collectVisibleWithPrefix(transcript, QStringLiteral("communityChatCluster-"), found);
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        return found;
    }
    void expectNoWarnings() const
    {
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }

    ScaffoldTestParts t;
    SeededRandomSource random{7};
    FakeCommunityChatService service{t.parts.clock};
    CommunityChatRelays communityRelays;
    CommunityChatController controller{{.clock = t.parts.clock,
                                        .random = random,
                                        .state = t.parts.communityChat,
                                        .access = t.parts.access,
                                        .settings = t.parts.settings,
                                        .status = t.parts.status,
                                        .relays = communityRelays,
                                        .service = &service}};
    CommunityChatPageRelay::Joined communityPageJoined{communityRelays.page, *t.parts.menu};
    CommunityChatPageParts page{{.menu = *t.parts.menu,
                                 .communityChat = t.parts.communityChat,
                                 .communityChatController = controller,
                                 .access = t.parts.access,
                                 .clock = t.parts.clock,
                                 .publicPictures = kPublicPictures}};
    QmlViewHelper view;
};

TEST_F(CommunityChatPageView, AnEmptyRoomShowsItsCardAndSwitchingRoomsKeepsTheDraft)
{
    showPage();
    expectNoWarnings();
    EXPECT_EQ(shownText("communityChatEmptyTitle"), "Global Chat is quiet right now.");
    QQuickItem* field = shown("communityChatDraftField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("placeholderText").toString(), "Message Global Chat…");

    t.parts.communityChat.setCommunityChatDraft(QStringLiteral("half a thought"));
    click(shown("communityChannel-support"));
    ASSERT_TRUE(view.waitFor([&] {
        return shownText("communityChatEmptyTitle") == "Support is ready for real questions.";
    })) << shownText("communityChatEmptyTitle").toStdString();
    EXPECT_EQ(field->property("placeholderText").toString(), "Message Support…");
    EXPECT_EQ(field->property("text").toString(), "half a thought");
    expectNoWarnings();
}

TEST_F(CommunityChatPageView, ClustersShowOwnMessagesUnderYouAndOtherPeoplesTextAsTyped)
{
    const QString own = ownID();
    showPage({message(600, QStringLiteral("<i>x</i> & <b>bold</b>"), kOtherUser, QStringLiteral("<i>x</i>")),
              message(500, QStringLiteral("second line"), kOtherUser, QStringLiteral("<i>x</i>")),
              message(120, QStringLiteral("mine"), own, QStringLiteral("Ada"))});
    expectNoWarnings();
    ASSERT_TRUE(view.waitFor([&] { return clusters().size() == 2; })) << clusters().size();
    const QList<QQuickItem*> rows = clusters();

    // Theirs: the name first, as typed (as peer text is shown) and not read as markup, then both
    // lines in one cluster.
    QQuickItem* theirs = rows[0];
    QQuickItem* theirHeader = allShown("communityChatClusterHeaderFirst", theirs).value(0);
    ASSERT_NE(theirHeader, nullptr);
    EXPECT_EQ(theirHeader->property("text").toString(), PlumoraPeerText::shown(u"<i>x</i>"));
    EXPECT_EQ(theirHeader->property("textFormat").toInt(), int(Qt::PlainText));
    const QList<QQuickItem*> bubbles = allShown("communityChatBubbleText", theirs);
    ASSERT_EQ(bubbles.size(), 2);
    EXPECT_EQ(bubbles[0]->property("text").toString(), PlumoraPeerText::shown(u"<i>x</i> & <b>bold</b>"));
    EXPECT_EQ(bubbles[0]->property("textFormat").toInt(), int(Qt::PlainText));

    // Mine: the time first, then "You", on the right.
    QQuickItem* mine = rows[1];
    EXPECT_EQ(allShown("communityChatClusterHeaderFirst", mine).value(0)->property("text").toString(),
              "3:02 PM");
    EXPECT_EQ(allShown("communityChatClusterHeaderSecond", mine).value(0)->property("text").toString(),
              "You");
    QQuickItem* transcript = shown("communityChatTranscript");
    const double mineRight =
        allShown("communityChatBubble", mine).value(0)->mapToItem(transcript, {0, 0}).x() +
        allShown("communityChatBubble", mine).value(0)->width();
    const double theirsLeft =
        allShown("communityChatBubble", theirs).value(0)->mapToItem(transcript, {0, 0}).x();
    EXPECT_GT(mineRight, transcript->width() * 0.8) << "own clusters sit on the right";
    EXPECT_LT(theirsLeft, transcript->width() * 0.3);
    EXPECT_EQ(transcript->height(), 312);
}

TEST_F(CommunityChatPageView, ReturnSendsTheDraftAndAnOverlongOneStaysWithTheChatsRefusal)
{
    service.sendAnswer = [this](const FakeCommunityChatService::SentRequest& request) {
        return CommunityChatSendResult{
            CommunityChatSendResult::Kind::sent,
            message(0, request.body, ownID(), QStringLiteral("Ada"), request.channel)};
    };
    showPage();
    QQuickItem* field = shown("communityChatDraftField");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(view.waitFor([&] { return field->hasActiveFocus(); }))
        << "the composer takes focus on arrival";

    const QString tooLong = QString::fromUtf8("🙂").repeated(601);
    t.parts.communityChat.setCommunityChatDraft(tooLong);
    EXPECT_TRUE(shown("communityChatSendButton")->isEnabled())
        << "the chat's own checks decide, not the button";
    QTest::keyClick(view.window(), Qt::Key_Return);
    EXPECT_TRUE(service.sends.empty());
    EXPECT_EQ(shownText("communityChatStatusLine"),
              "Community chat messages max out at 600 characters. • Synced just now");
    EXPECT_EQ(field->property("text").toString(), tooLong);

    t.parts.communityChat.setCommunityChatDraft(QStringLiteral("hello room"));
    QTest::keyClick(view.window(), Qt::Key_Return);
    ASSERT_TRUE(view.waitFor([&] { return clusters().size() == 1; }));
    ASSERT_EQ(service.sends.size(), 1u);
    EXPECT_EQ(service.sends[0].body, "hello room");
    EXPECT_EQ(service.sends[0].channel, PlumoraCommunityChatChannel::general);
    EXPECT_EQ(field->property("text").toString(), QString());
    EXPECT_EQ(
        allShown("communityChatClusterHeaderSecond", clusters()[0]).value(0)->property("text").toString(),
        "You");
    expectNoWarnings();
}

TEST_F(CommunityChatPageView, OtherPeoplesPicturesShowOnlyFromTheWebOrTheBackendsPictureFolder)
{
    struct Case
    {
        const char* url;
        bool shown;
    };
    for (const Case& c : {Case{"http://127.0.0.1:54321/storage/v1/object/public/avatars/grace/a.png", true},
                          Case{"https://cdn.example.com/grace.png", true}, Case{"file:///etc/passwd", false},
                          Case{"http://127.0.0.1:631/a.png", false}}) {
        PlumoraCommunityChatMessage posted = message(60, QStringLiteral("hi"), kOtherUser);
        posted.author.avatarURL = QUrl(QString::fromLatin1(c.url));
        t.parts.communityChat.setCommunityChatMessagesByChannel(
            {{PlumoraCommunityChatChannel::general, {posted}}, {PlumoraCommunityChatChannel::support, {}}});
        const QVariantList clusters = page.page->clusters();
        ASSERT_EQ(clusters.size(), 1);
        const auto face = clusters[0].toMap().value(QStringLiteral("face")).value<PlumoraProfileAvatarFace>();
        EXPECT_EQ(face.avatarURL.isEmpty(), !c.shown) << c.url;
    }
}

} // namespace
} // namespace plumora::testing
