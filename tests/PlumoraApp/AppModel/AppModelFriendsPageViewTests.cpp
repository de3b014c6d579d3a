// The friends card in the real panel, offscreen, over the built model: its sections in order,
// the empty roster, pending rows, the banners, the own ID chip and its copy, the add panel's
// Return, the direct chat (send, sides, a long chat opening at its newest, the composer's length),
// its bubbles at every width the card passes through, the card scrolling on a short screen, the developer
// rows and names from other people shown as peer text.
#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/DesignSystem/PlumoraTypography.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsPageParts.h"
#include "PlumoraApp/Menu/PlumoraMenuMetrics.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Shop/WardrobeFixture.h"
#include "PlumoraApp/Social/Emoji/EmojiParts.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiReceive.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendRequests.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDevPreview.h"
#include "PlumoraApp/Social/Gifts/FriendGiftPreviewWardrobe.h"
#include "PlumoraApp/Social/Gifts/GiftsParts.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"
#include "PlumoraPlatformKit/Pasteboard/SimPasteboard.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QFontMetricsF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kFriendsCardSurface("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml");

PlumoraMenuFriend rosterRow(const QString& id, const QString& name,
                            PlumoraMenuFriendAvailability availability,
                            std::optional<PlumoraMenuFriendDirection> direction = std::nullopt)
{
    return PlumoraMenuFriend{
        .id = id, .displayName = name, .userID = id, .availability = availability, .direction = direction};
}

class FriendsPageView : public AppModelTestEnvironment
{
protected:
    void show(std::optional<QString> username = QStringLiteral("Nova"), std::optional<int> discriminator = 42,
              QStringList arguments = {QStringLiteral("fablewisp")}, int height = 900)
    {
        configuration.featureFlags.globalChat = PlumoraFeatureAvailability::enabled;
        view.reset();
        model = std::make_unique<AppModel>(environment(std::move(arguments)));
        PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        profile.plumoraUsername = username;
        profile.plumoraDiscriminator = discriminator;
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        CompanionSceneModel& scene = *model->companionParts().companionScene;
        scene.setPacks(packs);
        scene.setSelectedPack(pack);
        view = std::make_unique<QmlViewHelper>();
        ASSERT_TRUE(view->load(kFriendsCardSurface,
                               {{"menu", QVariant::fromValue(model->menuParts().menu.get())},
                                {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())}},
                               {448, height}));
        model->menuParts().menu->selectMenuTab("friends");
        ASSERT_TRUE(view->waitFor([&] { return shown("friendsPage") != nullptr; }))
            << view->warnings().join('\n').toStdString();
        auto* stack = view->findItem<QQuickItem>("pageStack");
        ASSERT_TRUE(view->waitFor([&] { return !stack->property("busy").toBool(); }));
    }
    QQuickItem* page() const
    {
        auto* stack = view->findItem<QQuickItem>("pageStack");
        return stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
    }
    // The item of that name on the page shown (not the surface's measuring copy).
    QQuickItem* shown(const QString& name) const
    {
        QQuickItem* current = page();
        for (QQuickItem* item : view->findItems(name))
            if (current && (current == item || current->isAncestorOf(item)) && item->isVisible())
                return item;
        return nullptr;
    }
    // Where the item is drawn, once the page is laid out.
    double sceneY(const QString& name) const
    {
        view->settle();
        QQuickItem* item = shown(name);
        return item ? item->mapToScene(QPointF(0, 0)).y() : -1;
    }
    void click(QQuickItem* item) { view->clickItem(*item); }
    void typeText(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(view->window(), *c);
    }
    FriendsParts& friends() const { return *model->socialSubsystemParts().friends; }
    FriendsPageModel& pageModel() const
    {
        MenuPageRegistry& pages = *model->menuParts().menu->pageRegistry();
        return *qobject_cast<FriendsPageModel*>(pages.pageModel(pages.pageUrl(QStringLiteral("friends"))));
    }
    void setRoster(const QList<PlumoraMenuFriend>& rows) { friends().roster->setMenuFriends(rows); }
    QString status() const { return model->settingsParts().status->statusMessage(); }

    CompanionPack pack = fixturePack(fixturePath(QStringLiteral("packs/collection")));
    std::vector<CompanionPack> packs{pack};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<QmlViewHelper> view;
};

TEST_F(FriendsPageView, AnEmptyRosterShowsThePlaceholderAndAZeroPill)
{
    ASSERT_NO_FATAL_FAILURE(show());
    setRoster({});
    ASSERT_TRUE(view->waitFor([&] { return shown("friendsEmptyState") != nullptr; }));
    EXPECT_EQ(shown("friendsCountPill")->property("text").toString(), "0");
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

TEST_F(FriendsPageView, PendingRowsAreCountedAndShowTheirActions)
{
    ASSERT_NO_FATAL_FAILURE(show());
    setRoster({rosterRow("maren#1001", "Maren", PlumoraMenuFriendAvailability::pending,
                         PlumoraMenuFriendDirection::inbound),
               rosterRow("ivo#0007", "Ivo", PlumoraMenuFriendAvailability::pending,
                         PlumoraMenuFriendDirection::outbound)});
    ASSERT_TRUE(view->waitFor([&] { return shown("friends.row.maren#1001") != nullptr; }));
    EXPECT_EQ(shown("friendsEmptyState"), nullptr);
    EXPECT_EQ(shown("friendsCountPill")->property("text").toString(), "2");
    EXPECT_NE(shown("friends.row.maren#1001.accept"), nullptr);
    EXPECT_NE(shown("friends.row.maren#1001.decline"), nullptr);
    EXPECT_EQ(shown("friends.row.ivo#0007.accept"), nullptr);
    EXPECT_NE(shown("friends.row.ivo#0007.cancel"), nullptr);
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

// A name that fits is drawn whole at its size; one a little too long shrinks (to 85 % at most)
// before anything is cut; only one too long even then ends in an ellipsis. The rows are pending
// (two buttons beside the name) and accepted (message and gift).
TEST_F(FriendsPageView, RosterNamesShrinkBeforeTheyAreCutAndANameThatFitsIsNeverCut)
{
    ASSERT_NO_FATAL_FAILURE(show());
    const QFontMetricsF metrics(PlumoraTypography::font(PlumoraTypography::Style::label));
    const auto nameText = [&](const QString& id) -> QQuickItem* {
        QQuickItem* row = shown("friends.row." + id);
        for (QQuickItem* text : view->findItems("friendsRowName"))
            if (row && row->isAncestorOf(text))
                return text;
        return nullptr;
    };
    const QString longName = QStringLiteral("Maximiliana Featherstonehaugh-Whitcombe of Lower Wallop");
    const auto roomFor = [&](PlumoraMenuFriendAvailability availability) {
        setRoster({rosterRow("long#0001", longName, availability, PlumoraMenuFriendDirection::inbound)});
        view->settle();
        QQuickItem* text = nameText("long#0001");
        return text ? text->width() : 0.0;
    };

    struct RosterNameRow
    {
        const char* name;
        PlumoraMenuFriendAvailability availability;
    };
    const RosterNameRow kinds[] = {{"pending", PlumoraMenuFriendAvailability::pending},
                                   {"accepted", PlumoraMenuFriendAvailability::online}};
    for (const RosterNameRow& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const double room = roomFor(kind.availability);
        ASSERT_GT(room, 40);
        // The shortest name made of these letters that is too wide for the room at full size.
        QString shrinking = QStringLiteral("Annabel");
        while (metrics.horizontalAdvance(shrinking) <= room)
            shrinking += QLatin1Char('a');
        ASSERT_LE(0.85 * metrics.horizontalAdvance(shrinking), room - 1);

        struct NameCase
        {
            QString name;
            enum { whole, shrunk, cut } shown;
        };
        const NameCase cases[] = {{"Ada", NameCase::whole},      {"Maren", NameCase::whole},
                                  {"Bo", NameCase::whole},       {"Ingrid Solberg", NameCase::whole},
                                  {shrinking, NameCase::shrunk}, {longName, NameCase::cut}};
        QList<PlumoraMenuFriend> rows;
        for (int i = 0; i < int(std::size(cases)); ++i)
            rows.append(rosterRow(QStringLiteral("name#%1").arg(i), cases[i].name, kind.availability,
                                  PlumoraMenuFriendDirection::inbound));
        setRoster(rows);
        ASSERT_TRUE(view->waitFor([&] { return nameText("name#0") != nullptr; }));
        view->settle();
        for (int i = 0; i < int(std::size(cases)); ++i) {
            const NameCase& each = cases[i];
            SCOPED_TRACE(each.name.toStdString());
            // The list makes only the rows near its view: brought into it first.
            constexpr int containPosition = 4; // ListView.Contain
            QMetaObject::invokeMethod(view->findItem("friendsRosterList"), "positionViewAtIndex",
                                      Q_ARG(int, i), Q_ARG(int, containPosition));
            view->settle();
            QQuickItem* text = nameText(QStringLiteral("name#%1").arg(i));
            ASSERT_NE(text, nullptr);
            const double natural = metrics.horizontalAdvance(each.name);
            const double drawn = text->property("contentWidth").toDouble();
            EXPECT_EQ(text->property("truncated").toBool(), each.shown == NameCase::cut);
            EXPECT_LE(drawn, text->width() + 0.5);
            if (each.shown == NameCase::whole) {
                EXPECT_NEAR(drawn, natural, 0.5) << "drawn smaller than its size";
            }
            if (each.shown == NameCase::shrunk) {
                EXPECT_LT(drawn, natural - 0.5);
                EXPECT_GE(drawn, 0.85 * natural - 1);
            }
        }
    }
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

TEST_F(FriendsPageView, TheDirectChatSitsBetweenTheRosterAndTheFooter)
{
    ASSERT_NO_FATAL_FAILURE(show());
    setRoster({rosterRow("maren#1001", "Maren", PlumoraMenuFriendAvailability::online)});
    ASSERT_TRUE(view->waitFor([&] { return shown("friends.row.maren#1001.message") != nullptr; }));
    click(shown("friends.row.maren#1001.message"));
    ASSERT_TRUE(view->waitFor([&] { return shown("friendsDirectChatCard") != nullptr; }));
    EXPECT_EQ(status(), "Chatting with Maren");
    // Opening the chat hands the keyboard to its composer.
    MenuSurfaceState& surface = *model->menuParts().menu->surfaceState();
    EXPECT_TRUE(
        view->waitFor([&] { return surface.focusedField() == PlumoraMenuSurface::FocusField::friendChat; }));
    EXPECT_LT(sceneY("friendsHeader"), sceneY("friendsRoster"));
    EXPECT_LT(sceneY("friendsRoster"), sceneY("friendsDirectChatCard"));
    EXPECT_LT(sceneY("friendsDirectChatCard"), sceneY("friendsFooterTiles"));
    EXPECT_EQ(shown("friendsDirectChatField")->property("placeholderText").toString(),
              "Message " + PlumoraPeerText::shown(QStringLiteral("Maren")) + "…");
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

TEST_F(FriendsPageView, SendOnlyTakesTextAndTheUsersOwnLinesSitOnTheRight)
{
    ASSERT_NO_FATAL_FAILURE(show());
    setRoster({rosterRow("maren#1001", "Maren", PlumoraMenuFriendAvailability::online)});
    friends().transcripts->reset({}, {});
    friends().selection->setSelectedFriendChatID(QStringLiteral("maren#1001"));
    ASSERT_TRUE(view->waitFor([&] { return shown("friendsDirectChatSend") != nullptr; }));
    friends().selection->setFriendChatDraft(QStringLiteral("  \n "));
    EXPECT_FALSE(shown("friendsDirectChatSend")->property("isEnabled").toBool());
    friends().selection->setFriendChatDraft(QStringLiteral("hello"));
    EXPECT_TRUE(shown("friendsDirectChatSend")->property("isEnabled").toBool());
    click(shown("friendsDirectChatSend"));
    ASSERT_TRUE(
        view->waitFor([&] { return friends().transcripts->friendMessageHistory("maren#1001").size() == 1; }));
    EXPECT_EQ(friends().selection->friendChatDraft(), "");
    friends().transcripts->appendFriendMessage(
        PlumoraMenuDirectChatMessage{
            .id = QUuid::createUuid(),
            .payload = PlumoraMenuDirectChatPayload::fromBody(QStringLiteral("system note")),
            .sentAt = clock.now(),
            .sender = PlumoraMenuDirectChatMessage::Sender::system},
        QStringLiteral("maren#1001"));
    QQuickItem* card = shown("friendsDirectChatCard");
    // Each row is made as the view lays it out.
    ASSERT_TRUE(view->waitFor([&] {
        int bodies = 0;
        for (QQuickItem* body : view->findItems("friendChatMessageBody"))
            bodies += card->isAncestorOf(body) ? 1 : 0;
        return bodies == 2;
    }));
    QQuickItem* ownBody = nullptr;
    QQuickItem* systemBody = nullptr;
    for (QQuickItem* body : view->findItems("friendChatMessageBody"))
        if (card->isAncestorOf(body))
            (body->property("text").toString() == PlumoraPeerText::shown(QStringLiteral("hello"))
                 ? ownBody
                 : systemBody) = body;
    ASSERT_TRUE(ownBody && systemBody);
    const double middle = card->mapToScene(QPointF(card->width() / 2, 0)).x();
    EXPECT_GT(ownBody->mapToScene(QPointF(0, 0)).x(), middle) << "the user's line is not on the right";
    EXPECT_LT(systemBody->mapToScene(QPointF(0, 0)).x(), middle) << "a system line sits with the friend's";
}

TEST_F(FriendsPageView, TheSmileyOpensThePickerAndACooldownDisablesItWithItsReason)
{
    ASSERT_NO_FATAL_FAILURE(show());
    // The page's second hand runs while the panel shows the friends tab.
    model->menuParts().menu->setMenuPresented(true);
    setRoster({rosterRow("maren#1001", "Maren", PlumoraMenuFriendAvailability::online)});
    friends().selection->setSelectedFriendChatID(QStringLiteral("maren#1001"));
    ASSERT_TRUE(view->waitFor([&] { return shown("friendsDirectChatEmojiButton") != nullptr; }));
    QQuickItem* smiley = shown("friendsDirectChatEmojiButton");
    EXPECT_TRUE(smiley->property("isEnabled").toBool());
    click(smiley);
    ASSERT_TRUE(view->waitFor([&] { return shown("friendsEmojiPicker") != nullptr; }));
    EXPECT_TRUE(shown("emojiPickerHeader")->property("text").toString().startsWith("Send via "));

    // A cooldown with 75 s left closes the picker; the button says why until it runs out.
    friends().roster->setFriendEmojiCooldown(QStringLiteral("maren#1001"), clock.now().addSecs(75));
    ASSERT_TRUE(view->waitFor([&] { return shown("friendsEmojiPicker") == nullptr; }));
    EXPECT_FALSE(smiley->property("isEnabled").toBool());
    FriendsDirectChatModel& chat = *pageModel().directChat();
    EXPECT_EQ(chat.emojiTooltip(), "Next emoji to Maren in 1m 15s");
    // The page's second hand moves the button on without any other change.
    clock.advance(std::chrono::seconds(76));
    EXPECT_TRUE(view->waitFor([&] { return smiley->property("isEnabled").toBool(); }));
    EXPECT_EQ(chat.emojiTooltip(), "Send emoji");
}

TEST_F(FriendsPageView, TheOwnIDChipShowsOnlyWithBothPartsAndCopiesTheID)
{
    ASSERT_NO_FATAL_FAILURE(show());
    friends().requests->toggleFriendsAddPanel();
    ASSERT_TRUE(view->waitFor([&] { return shown("friendsOwnIDChip") != nullptr; }));
    EXPECT_EQ(shown("friendsOwnID")->property("text").toString(), "nova#0042");
    // The add panel's field takes the focus as the panel opens.
    MenuSurfaceState& surface = *model->menuParts().menu->surfaceState();
    EXPECT_TRUE(view->waitFor(
        [&] { return surface.focusedField() == PlumoraMenuSurface::FocusField::friendUserID; }));
    click(shown("friends.header.plumoraID.copy"));
    EXPECT_EQ(static_cast<SimPasteboard&>(*platform.pasteboard).text(), "nova#0042");
    EXPECT_EQ(status(), "Copied your Fablewisp ID");

    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("nova"), std::nullopt));
    friends().requests->toggleFriendsAddPanel();
    ASSERT_TRUE(view->waitFor([&] { return shown("friendsAddPanel") != nullptr; }));
    EXPECT_EQ(shown("friendsOwnIDChip"), nullptr);
}

TEST_F(FriendsPageView, ReturnInTheIDFieldActsEvenWhileTheButtonIsDisabledAndAnEditClearsTheError)
{
    ASSERT_NO_FATAL_FAILURE(show());
    setRoster({rosterRow("maren#1001", "Maren", PlumoraMenuFriendAvailability::pending,
                         PlumoraMenuFriendDirection::outbound)});
    friends().requests->toggleFriendsAddPanel();
    ASSERT_TRUE(view->waitFor([&] { return shown("friendsUserIDField") != nullptr; }));
    QQuickItem* field = shown("friendsUserIDField");
    click(field);
    typeText("maren#1001");
    ASSERT_TRUE(view->waitFor([&] { return friends().requests->friendUserIDDraft() == "maren#1001"; }));
    // The pending match dims the button; Return still reaches the requests.
    EXPECT_LT(shown("friendsAddActionButton")->property("opacity").toDouble(), 1.0);
    QTest::keyClick(view->window(), Qt::Key_Return);
    EXPECT_EQ(status(), "That friend request is already pending");
    EXPECT_EQ(friends().requests->friendRequestLastError(), PlumoraFriendRequestError::alreadyPending);
    typeText("x");
    EXPECT_EQ(friends().requests->friendRequestLastError(), std::nullopt);
}

TEST_F(FriendsPageView, TheRescueBannerShowsOnlyForTheActiveCompanion)
{
    ASSERT_NO_FATAL_FAILURE(show());
    UserStateModel& state = *model->stateParts().userState;
    state.setCompanionsAwaitingRescue({QStringLiteral("someone-else")});
    EXPECT_EQ(shown("friends.rescue.banner"), nullptr);
    state.setCompanionsAwaitingRescue({state.activeProgressionCompanionID()});
    ASSERT_TRUE(view->waitFor([&] { return shown("friends.rescue.banner") != nullptr; }));
}

TEST_F(FriendsPageView, TheInboundBannerGoesWithItsDismissButton)
{
    ASSERT_NO_FATAL_FAILURE(show());
    friends().requests->setFriendRequestInboundBanner(QStringLiteral("You have a friend request from Maren"));
    ASSERT_TRUE(view->waitFor([&] { return shown("friends.inbound.banner.dismiss") != nullptr; }));
    EXPECT_EQ(shown("friends.inbound.banner")->property("accessibleLabel").toString(),
              "Friend request notification. You have a friend request from Maren");
    click(shown("friends.inbound.banner.dismiss"));
    ASSERT_TRUE(view->waitFor([&] { return shown("friends.inbound.banner") == nullptr; }));
    EXPECT_EQ(friends().requests->friendRequestInboundBanner(), std::nullopt);
}

TEST_F(FriendsPageView, ANameWithMarkupShowsAsTypedAndFetchesNothing)
{
    ASSERT_NO_FATAL_FAILURE(show());
    const QString name = QStringLiteral("<b>x</b><img src=\"http://127.0.0.1:9/a.png\">");
    setRoster({rosterRow("odd#0001", name, PlumoraMenuFriendAvailability::online)});
    ASSERT_TRUE(view->waitFor([&] { return shown("friends.row.odd#0001") != nullptr; }));
    QQuickItem* row = shown("friends.row.odd#0001");
    bool literal = false;
    for (QQuickItem* text : view->findItems("friendsRowName"))
        if (row->isAncestorOf(text)) {
            literal = text->property("text").toString() == PlumoraPeerText::shown(name) &&
                      text->property("textFormat").toInt() == Qt::PlainText;
        }
    EXPECT_TRUE(literal);
}

TEST_F(FriendsPageView, DeveloperRowsShowOnlyWithTheDeveloperTab)
{
    ASSERT_NO_FATAL_FAILURE(show());
    const QString injected = QStringLiteral("dev.injected#0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    setRoster({rosterRow(injected, "Test Friend", PlumoraMenuFriendAvailability::online)});
    ASSERT_TRUE(view->waitFor([&] { return shown("friends.row." + injected + ".message") != nullptr; }));
    EXPECT_EQ(shown("friends.devInjectFriend"), nullptr);
    EXPECT_EQ(shown("friends.devSenderCompanion"), nullptr);
    EXPECT_EQ(shown("friends.row." + injected + ".devReceiveGift"), nullptr);
    EXPECT_EQ(shown("friends.row." + injected + ".devReceiveEmoji"), nullptr);
    // Not even called from elsewhere.
    pageModel().devReceive()->devReceiveGiftFromFriend(injected);
    EXPECT_FALSE(model->socialSubsystemParts().gifts->preview->devFriendGiftDeliveryPreview().has_value());
}

// With the developer tab: "Receive from" lists the installed companions and chooses the courier;
// a test friend's two buttons stage an emoji and a gift from that companion, said in the status
// line; a friend who is not a test friend has no such buttons.
TEST_F(FriendsPageView, TheDeveloperRowsChooseTheCourierAndATestFriendsButtonsStageAnEmojiAndAGift)
{
    packs.push_back(pebblePack());
    ASSERT_NO_FATAL_FAILURE(
        show(QStringLiteral("Nova"), 42, {QStringLiteral("fablewisp"), QStringLiteral("--dev")}));
    OverlayRootState& root = *model->desktopSubsystemParts().stage->overlayRoot;
    OverlayLayerSlots::RootFacts facts = root.facts();
    facts.overlayShouldBeVisible = true;
    root.setFacts(facts);
    setRoster({rosterRow("maren#1001", "Maren", PlumoraMenuFriendAvailability::online)});
    ASSERT_TRUE(view->waitFor([&] { return shown("friends.devSenderCompanion") != nullptr; }));
    QQuickItem* picker = shown("friends.devSenderCompanion");
    EXPECT_EQ(picker->property("model").toStringList(), (QStringList{pack.displayName(), "Pebble"}));
    EXPECT_EQ(picker->property("currentIndex").toInt(), 1) << "the preferred courier is not the default";
    pageModel().devReceive()->chooseSender(0);
    EXPECT_EQ(model->socialSubsystemParts().gifts->previewWardrobe->devGiftPreviewSelectedCompanionID(),
              pack.id());
    EXPECT_TRUE(view->waitFor([&] { return picker->property("currentIndex").toInt() == 0; }));
    pageModel().devReceive()->chooseSender(1);

    click(shown("friendsAddTestFriend"));
    QString testFriend;
    for (const PlumoraMenuFriend& row : friends().roster->menuFriends())
        if (row.displayName == "Test Friend")
            testFriend = row.id;
    ASSERT_FALSE(testFriend.isEmpty()) << "no test friend was added";
    ASSERT_TRUE(
        view->waitFor([&] { return shown("friends.row." + testFriend + ".devReceiveEmoji") != nullptr; }));
    EXPECT_EQ(shown("friends.row.maren#1001.devReceiveEmoji"), nullptr)
        << "a real friend got developer buttons";

    click(shown("friends.row." + testFriend + ".devReceiveEmoji"));
    FriendEmojiReceive& receive = *model->socialSubsystemParts().emoji->receive;
    std::optional<PlumoraFriendEmojiReceiveDeliveryRequest> arriving;
    if (receive.activeFriendEmojiReceiveDelivery())
        arriving = receive.activeFriendEmojiReceiveDelivery()->request;
    else if (!receive.pendingFriendEmojiReceiveDeliveries().isEmpty())
        arriving = receive.pendingFriendEmojiReceiveDeliveries().last();
    ASSERT_TRUE(arriving) << "no emoji was staged";
    EXPECT_EQ(arriving->friendID, "dev.emoji.preview");
    EXPECT_EQ(arriving->senderDisplayName, "Test Friend");
    EXPECT_EQ(arriving->delivery.senderCompanionID, "pebble");
    EXPECT_EQ(arriving->id, arriving->delivery.messageID);
    bool offered = false;
    for (const QList<PlumoraFriendEmoji>& row :
         PlumoraFriendEmojiCatalog::visibleRows(QStringLiteral("pebble")))
        offered |= row.contains(arriving->delivery.emoji);
    EXPECT_TRUE(offered) << "the emoji is not one of Pebble's picker";
    EXPECT_EQ(status(), "Test Friend's Pebble is bringing you " + arriving->delivery.emoji.symbol);

    click(shown("friends.row." + testFriend + ".devReceiveGift"));
    const auto& staged = model->socialSubsystemParts().gifts->preview->devFriendGiftDeliveryPreview();
    ASSERT_TRUE(view->waitFor([&] { return staged.has_value(); })) << "no gift was staged";
    EXPECT_EQ(staged->phase, PlumoraFriendGiftDeliveryPhase::delivering);
    EXPECT_EQ(staged->gift.senderCompanionID, "pebble");
    EXPECT_EQ(status(), "Test Friend's Pebble is bringing you a gift — hold to open");
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

// Unknown emoji are only said; an unknown sender pack falls back to the selected companion.
TEST_F(FriendsPageView, AnEmojiPreviewNeedsACatalogueEmojiAndFallsBackToTheSelectedCompanion)
{
    ASSERT_NO_FATAL_FAILURE(
        show(QStringLiteral("Nova"), 42, {QStringLiteral("fablewisp"), QStringLiteral("--dev")}));
    FriendEmojiReceive& receive = *model->socialSubsystemParts().emoji->receive;
    FriendsDevReceive& dev = *pageModel().devReceive();
    const qsizetype handled = receive.handledFriendEmojiReceiveDeliveryMessageIDs().size();
    dev.previewFriendEmojiReceive(QStringLiteral("no-such-emoji"), QStringLiteral("pebble"),
                                  QStringLiteral("Ada"));
    EXPECT_EQ(status(), "Unknown emoji no-such-emoji");
    EXPECT_FALSE(receive.activeFriendEmojiReceiveDelivery());
    EXPECT_TRUE(receive.pendingFriendEmojiReceiveDeliveries().isEmpty());
    EXPECT_EQ(receive.handledFriendEmojiReceiveDeliveryMessageIDs().size(), handled);

    dev.previewFriendEmojiReceive(QStringLiteral("fire"), QStringLiteral("not-installed"),
                                  QStringLiteral("Ada"));
    const auto request = receive.activeFriendEmojiReceiveDelivery()
                             ? std::optional(receive.activeFriendEmojiReceiveDelivery()->request)
                         : receive.pendingFriendEmojiReceiveDeliveries().isEmpty()
                             ? std::nullopt
                             : std::optional(receive.pendingFriendEmojiReceiveDeliveries().last());
    if (request) {
        EXPECT_EQ(request->delivery.senderCompanionID, pack.id());
        EXPECT_EQ(request->delivery.senderCompanionName, pack.displayName());
    } else {
        // A busy desktop withdrew it at once: it counts as handled.
        EXPECT_EQ(receive.handledFriendEmojiReceiveDeliveryMessageIDs().size(), handled + 1);
    }
}

// On a 1280 by 800 screen a chat with its picker is taller than the panel's room: the card
// scrolls, and opening the picker brings the whole picker into the panel.
// The transcript's rows made now under `item`.
int madeMessageRows(QQuickItem* item)
{
    int made = item->objectName().startsWith(QStringLiteral("friendChatMessage_")) ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        made += madeMessageRows(child);
    return made;
}

// Whether `item` shows inside `frame`, whole or in part.
bool showsIn(QQuickItem* item, QQuickItem* frame)
{
    const QRectF shownFrame = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    const QRectF shownItem = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return item->isVisible() && shownFrame.intersects(shownItem);
}

// A long chat opens at its newest message and keeps the next one that comes in view; of the
// messages above, only the ones near the view are laid out, the longest a friend may send too.
TEST_F(FriendsPageView, ALongChatOpensAtItsNewestMessageAndFollowsTheNextOne)
{
    ASSERT_NO_FATAL_FAILURE(show());
    setRoster({rosterRow("maren#1001", "Maren", PlumoraMenuFriendAvailability::online)});
    friends().transcripts->reset({}, {});
    QList<QUuid> ids;
    const auto arrive = [&](const QString& body) {
        const QUuid id = QUuid::createUuid();
        ids.append(id);
        friends().transcripts->appendFriendMessage(
            PlumoraMenuDirectChatMessage{.id = id,
                                         .payload = PlumoraMenuDirectChatPayload::fromBody(body),
                                         .sentAt = clock.now(),
                                         .sender = PlumoraMenuDirectChatMessage::Sender::friendUser},
            QStringLiteral("maren#1001"));
    };
    const QString longest =
        QStringLiteral("word ").repeated(PlumoraV1FriendsContract::messageMaximumLength / 5);
    for (int line = 0; line < 200; ++line)
        arrive(line % 20 == 0 ? longest : QStringLiteral("Line %1 of our chat").arg(line));
    arrive(QStringLiteral("the newest line"));
    const auto row = [&](const QUuid& id) {
        return shown("friendChatMessage_" + id.toString(QUuid::WithoutBraces));
    };

    friends().selection->setSelectedFriendChatID(QStringLiteral("maren#1001"));
    ASSERT_TRUE(view->waitFor([&] { return shown("friendsDirectChatTranscript") != nullptr; }));
    QQuickItem* transcript = shown("friendsDirectChatTranscript");
    ASSERT_TRUE(view->waitFor([&] { return row(ids.last()) && showsIn(row(ids.last()), transcript); }))
        << "the newest message is not in view";
    view->window()->grabWindow();
    EXPECT_TRUE(showsIn(row(ids.last()), transcript)) << "the newest message left the view once drawn";
    EXPECT_EQ(row(ids.first()), nullptr) << "the oldest message is laid out";
    EXPECT_LT(madeMessageRows(transcript), 20) << "rows far from the view are laid out";

    arrive(QStringLiteral("one more"));
    EXPECT_TRUE(view->waitFor([&] { return row(ids.last()) && showsIn(row(ids.last()), transcript); }))
        << "the message that came is not in view";

    // Scrolled up to read, the view glides back down to the next message that comes.
    const QPointF middle = transcript->mapToScene(QPointF(transcript->width() / 2, transcript->height() / 2));
    for (int notch = 0; notch < 6; ++notch) {
        QWheelEvent wheel(middle, view->window()->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->window(), &wheel);
    }
    ASSERT_TRUE(view->waitFor([&] { return !row(ids.last()) || !showsIn(row(ids.last()), transcript); }))
        << "the wheel did not scroll the transcript";
    arrive(QStringLiteral("and another"));
    EXPECT_TRUE(view->waitFor([&] {
        clock.advance(std::chrono::milliseconds(50));
        return row(ids.last()) && showsIn(row(ids.last()), transcript);
    })) << "the view stayed where it was read";
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

// A chat of short, long, unbreakable and two-line messages from both sides, laid out at the
// widths the card passes through as the panel opens: no binding loop, each bubble within the
// transcript, the user's at the right edge and the friend's at the left.
TEST_F(FriendsPageView, TheChatsBubblesHoldTheirSidesAtEveryWidthWithoutLoops)
{
    ASSERT_NO_FATAL_FAILURE(show());
    setRoster({rosterRow("maren#1001", "Maren", PlumoraMenuFriendAvailability::online)});
    friends().transcripts->reset({}, {});
    using Sender = PlumoraMenuDirectChatMessage::Sender;
    const QString longLine = QStringLiteral("a long line that wraps across the bubble ").repeated(4);
    const std::pair<QString, Sender> lines[] = {
        {QStringLiteral("hi"), Sender::currentUser},
        {QStringLiteral("ok"), Sender::friendUser},
        {longLine, Sender::currentUser},
        {longLine, Sender::friendUser},
        {QStringLiteral("https://example.com/") + QStringLiteral("x").repeated(120), Sender::currentUser},
        {QStringLiteral("two\nlines"), Sender::friendUser},
    };
    std::vector<std::pair<QString, bool>> rowsAndSides;
    for (const auto& [body, sender] : lines) {
        const QUuid id = QUuid::createUuid();
        rowsAndSides.emplace_back("friendChatMessage_" + id.toString(QUuid::WithoutBraces),
                                  sender == Sender::currentUser);
        friends().transcripts->appendFriendMessage(
            PlumoraMenuDirectChatMessage{.id = id,
                                         .payload = PlumoraMenuDirectChatPayload::fromBody(body),
                                         .sentAt = clock.now(),
                                         .sender = sender},
            QStringLiteral("maren#1001"));
    }
    friends().selection->setSelectedFriendChatID(QStringLiteral("maren#1001"));
    ASSERT_TRUE(view->waitFor([&] { return shown("friendsDirectChatTranscript") != nullptr; }));
    QQuickItem* transcript = shown("friendsDirectChatTranscript");
    ASSERT_TRUE(view->waitFor([&] { return madeMessageRows(transcript) >= 3; }));
    const double laidOutWidth = transcript->width();
    // The list is narrowed and widened as its layout would, then handed back to the layout.
    for (const double width : {120.0, 250.0, laidOutWidth}) {
        SCOPED_TRACE(width);
        transcript->setWidth(width);
        view->settle();
        const QRectF frame =
            transcript->mapRectToScene(QRectF(0, 0, transcript->width(), transcript->height()));
        int checked = 0;
        for (const auto& [rowName, own] : rowsAndSides) {
            QQuickItem* row = shown(rowName);
            if (!row)
                continue;
            QQuickItem* body = nullptr;
            for (QQuickItem* each : view->findItems("friendChatMessageBody"))
                body = row->isAncestorOf(each) ? each : body;
            ASSERT_TRUE(body) << rowName.toStdString();
            const QRectF bubble =
                body->mapRectToScene(QRectF(-14, -10, body->width() + 28, body->height() + 20));
            EXPECT_GE(bubble.left(), frame.left() - 0.5) << rowName.toStdString();
            EXPECT_LE(bubble.right(), frame.right() + 0.5) << rowName.toStdString();
            if (own)
                EXPECT_NEAR(bubble.right(), frame.right(), 1.0) << "the user's bubble left the right edge";
            else
                EXPECT_NEAR(bubble.left(), frame.left(), 1.0) << "the friend's bubble left the left edge";
            ++checked;
        }
        EXPECT_GE(checked, 3);
    }
    view->window()->grabWindow();
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

// A draft longer than a message may be: the line under the composer says so, the send button is
// dimmed, Return keeps it in the field and nothing is sent.
TEST_F(FriendsPageView, TheComposerSaysHowLongAMessageMayBeAndKeepsOneTooLong)
{
    ASSERT_NO_FATAL_FAILURE(show());
    setRoster({rosterRow("maren#1001", "Maren", PlumoraMenuFriendAvailability::online)});
    friends().transcripts->reset({}, {});
    friends().selection->setSelectedFriendChatID(QStringLiteral("maren#1001"));
    ASSERT_TRUE(view->waitFor([&] { return shown("friendsDirectChatField") != nullptr; }));
    EXPECT_EQ(shown("friendsDirectChatLengthLine"), nullptr) << "a short draft shows a count";
    EXPECT_EQ(shown("friendsDirectChatField")->property("maximumLength").toInt(),
              2 * PlumoraV1FriendsContract::messageMaximumLength + 2);

    const QString tooLong(PlumoraV1FriendsContract::messageMaximumLength + 1, u'a');
    friends().selection->setFriendChatDraft(tooLong);
    ASSERT_TRUE(view->waitFor([&] { return shown("friendsDirectChatLengthLine") != nullptr; }));
    EXPECT_EQ(shown("friendsDirectChatLengthLine")->property("text").toString(),
              "4,001 of 4,000 characters: too long to send");
    EXPECT_FALSE(shown("friendsDirectChatSend")->property("isEnabled").toBool());
    click(shown("friendsDirectChatField"));
    QTest::keyClick(view->window(), Qt::Key_Return);
    EXPECT_EQ(status(), "A message can be at most 4,000 characters");
    EXPECT_EQ(friends().selection->friendChatDraft(), tooLong) << "the draft was taken";
    EXPECT_TRUE(friends().transcripts->friendMessageHistory("maren#1001").isEmpty());
}

TEST_F(FriendsPageView, OnAShortScreenTheCardScrollsAndTheOpenPickerIsBroughtIntoView)
{
    const ScreenInfo screen =
        SimScreenProvider::makeScreen(QStringLiteral("main"), QRectF(0, 0, 1280, 800), EdgeInsets{.top = 24});
    static_cast<SimScreenProvider&>(*platform.screens).setScreens({screen});
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Nova"), 42, {QStringLiteral("fablewisp")},
                                 int(PlumoraMenuMetrics::maximumMenuHeight(screen))));
    setRoster({rosterRow("maren#1001", "Maren", PlumoraMenuFriendAvailability::online)});
    // A chat with history fills its transcript's height.
    friends().transcripts->reset({}, {});
    for (int line = 0; line < 8; ++line)
        friends().transcripts->appendFriendMessage(
            PlumoraMenuDirectChatMessage{.id = QUuid::createUuid(),
                                         .payload = PlumoraMenuDirectChatPayload::fromBody(
                                             QStringLiteral("Line %1 of our chat").arg(line)),
                                         .sentAt = clock.now(),
                                         .sender = PlumoraMenuDirectChatMessage::Sender::friendUser},
            QStringLiteral("maren#1001"));
    friends().selection->setSelectedFriendChatID(QStringLiteral("maren#1001"));
    ASSERT_TRUE(view->waitFor([&] { return shown("friendsDirectChatEmojiButton") != nullptr; }));
    click(shown("friendsDirectChatEmojiButton"));
    ASSERT_TRUE(view->waitFor([&] { return shown("friendsEmojiPicker") != nullptr; }));
    QQuickItem* scroller = shown("friendsScroller");
    ASSERT_NE(scroller, nullptr);
    EXPECT_LE(shown("friendsPage")->property("implicitHeight").toDouble(),
              model->menuParts().menu->lifecycle()->tabContentRoom())
        << "the page outgrows the panel";
    ASSERT_TRUE(scroller->property("interactive").toBool()) << "the open picker fits: nothing to scroll";
    QQuickItem* picker = shown("friendsEmojiPicker");
    const auto inView = [&] {
        const QRectF frame = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        const QRectF shownPicker = picker->mapRectToScene(QRectF(0, 0, picker->width(), picker->height()));
        return frame.contains(shownPicker);
    };
    EXPECT_TRUE(view->waitFor(inView)) << "the picker stays below the panel's room";
    EXPECT_GT(scroller->property("contentY").toDouble(), 0);
}

} // namespace
} // namespace plumora::testing
