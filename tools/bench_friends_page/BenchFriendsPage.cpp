// One tick of the friends page's second hand with 300 friends on the roster (the rows in view made), over the
// real model on the Sim platform: the countdowns, gift tiles and status lines read the new `now` and the
// panel draws its next frame. No row is made again. And the receiver's side of the longest messages a friend
// may send: a chat of them opened to its first frame, and one more arriving in the open chat to the frame
// that shows it. A chat of 2,000 everyday messages opened, and the switch to the friends tab with the 300
// friends.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsPageModel.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsPageTicker.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"
#include "PlumoraPlatformKit/SimPlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace plumora::bench {
namespace {

constexpr int rosterSize = 300;

bool runEventsUntil(const std::function<bool()>& condition, int milliseconds = 30000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// 300 accepted friends, every other one with a gift cooldown running for the next hour or so.
QList<PlumoraMenuFriend> bigRoster(const QDateTime& now)
{
    QList<PlumoraMenuFriend> rows;
    for (int i = 0; i < rosterSize; ++i) {
        const QString id = QStringLiteral("friend%1#%2").arg(i).arg(i % 10000, 4, 10, QLatin1Char('0'));
        PlumoraMenuFriend row{.id = id,
                              .displayName = QStringLiteral("Friend number %1").arg(i),
                              .userID = id,
                              .availability = i % 3 == 0 ? PlumoraMenuFriendAvailability::online
                                                         : PlumoraMenuFriendAvailability::offline};
        row.giftStreak = i % 9;
        if (i % 2 == 0)
            row.giftCooldownUntil = now.addSecs(3600 + i);
        rows.append(row);
    }
    return rows;
}

// The model signed in with the build's companions, the panel open on the friends tab in an
// offscreen window, and the roster shown.
class FriendsPageFixture
{
public:
    FriendsPageFixture()
    {
        model = std::make_unique<AppModel>(AppModelEnvironment{.clock = clock,
                                                               .random = random,
                                                               .paths = paths,
                                                               .defaults = *defaults,
                                                               .platform = platform,
                                                               .configuration = configuration,
                                                               .overlay = overlayRelay,
                                                               .processEnvironment = QProcessEnvironment(),
                                                               .arguments = {QStringLiteral("fablewisp")}});
        PlumoraUserProfile profile;
        profile.isAuthenticated = true;
        profile.id = QStringLiteral("user-1");
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        model->lifecycle().bootstrap();
        if (!runEventsUntil(
                [&] { return model->companionParts().companionScene->selectedPack() != nullptr; })) {
            m_error = "the model did not start with a companion";
            return;
        }
        engine.addImportPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../qml"));
        QQmlComponent component(&engine,
                                QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml")));
        MenuRoutingModel& menu = *model->menuParts().menu;
        m_surface.reset(component.createWithInitialProperties(
            {{"menu", QVariant::fromValue(&menu)},
             {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())}}));
        auto* surface = qobject_cast<QQuickItem*>(m_surface.get());
        if (!surface) {
            m_error = component.errorString().toStdString();
            return;
        }
        window.resize(448, 900);
        surface->setParentItem(window.contentItem());
        surface->setSize(QSizeF(448, 900));
        window.show();
        menu.setMenuPresented(true);
        menu.selectMenuTab(QStringLiteral("friends"));
        model->socialSubsystemParts().friends->roster->setMenuFriends(bigRoster(clock.now()));
        MenuPageRegistry& pages = *menu.pageRegistry();
        page = qobject_cast<FriendsPageModel*>(pages.pageModel(pages.pageUrl(QStringLiteral("friends"))));
        // The panel's reveal and its page run on the model's clock.
        if (!page || !runEventsUntil([&] {
                clock.advance(std::chrono::milliseconds(100));
                // The list makes the rows in view and a little beyond, not all 300.
                return window.isExposed() && page->ticker()->running() && shownRows() >= 5;
            })) {
            m_error = "the friends page did not show the roster (" + std::to_string(shownRows()) +
                      " rows, tab " + rawValue(menu.activeMenuTab()).toStdString() + ")";
            return;
        }
        window.grabWindow();
    }

    const std::string& error() const { return m_error; }
    // The roster rows made on the page shown (the panel's measuring copy makes them too): those
    // in the list's view and its cache.
    int shownRows() const
    {
        QSet<QString> rows;
        collectRows(window.contentItem(), rows);
        return int(rows.size());
    }
    static void collectRows(QQuickItem* item, QSet<QString>& rows)
    {
        const QString name = item->objectName();
        if (name.startsWith(QStringLiteral("friends.row.")) && name.count(QLatin1Char('.')) == 2 &&
            item->isVisible())
            rows.insert(name);
        for (QQuickItem* child : item->childItems())
            collectRows(child, rows);
    }

    QTemporaryDir root;
    VirtualClock clock;
    SeededRandomSource random{7};
    AppPaths paths = AppPaths::underRoot(root.path());
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    PlatformServices platform = makeSimPlatformServices(clock);
    PlumoraAppConfiguration configuration;
    OverlayHostRelay overlayRelay;
    std::unique_ptr<AppModel> model;
    QQmlEngine engine;
    QQuickWindow window;
    FriendsPageModel* page = nullptr;

private:
    std::unique_ptr<QObject> m_surface;
    std::string m_error;
};

// A second passes: the ticker publishes the new `now` and the panel draws the frame after it.
[[gnu::noinline]] void tickOnce(FriendsPageFixture& fixture)
{
    fixture.clock.advance(std::chrono::seconds(1));
    benchmark::DoNotOptimize(fixture.window.grabWindow());
}

// A friend's message as long as the backend takes, in words that wrap.
PlumoraMenuDirectChatMessage longestMessage(const QDateTime& sentAt)
{
    const QString words = QStringLiteral("a friend writes on ");
    QString body = words.repeated(PlumoraV1FriendsContract::messageMaximumLength / words.size() + 1);
    body.truncate(PlumoraV1FriendsContract::messageMaximumLength);
    return PlumoraMenuDirectChatMessage{.id = QUuid::createUuid(),
                                        .payload = PlumoraMenuDirectChatPayload::fromBody(body),
                                        .sentAt = sentAt,
                                        .sender = PlumoraMenuDirectChatMessage::Sender::friendUser};
}

// A friend's everyday message, a line or two, now and then from the user.
PlumoraMenuDirectChatMessage everydayMessage(const QDateTime& sentAt, int n)
{
    return PlumoraMenuDirectChatMessage{
        .id = QUuid::createUuid(),
        .payload = PlumoraMenuDirectChatPayload::fromBody(
            QStringLiteral("Message number %1: are you coming over later to see the new room?").arg(n)),
        .sentAt = sentAt.addSecs(n - 100000),
        .sender = n % 3 == 0 ? PlumoraMenuDirectChatMessage::Sender::currentUser
                             : PlumoraMenuDirectChatMessage::Sender::friendUser};
}

constexpr int longChatLength = 200;
constexpr int everydayChatLength = 2000;

// The first friend's chat holds `longChatLength` of the longest messages.
QString fillTheFirstChat(FriendsPageFixture& fixture)
{
    FriendsParts& friends = *fixture.model->socialSubsystemParts().friends;
    const QString friendID = friends.roster->menuFriends().front().id;
    for (int i = 0; i < longChatLength; ++i)
        friends.transcripts->appendFriendMessage(longestMessage(fixture.clock.now()), friendID);
    return friendID;
}

// The first friend's chat holds `everydayChatLength` everyday messages.
QString fillTheFirstChatWithEverydayMessages(FriendsPageFixture& fixture)
{
    FriendsParts& friends = *fixture.model->socialSubsystemParts().friends;
    const QString friendID = friends.roster->menuFriends().front().id;
    for (int i = 0; i < everydayChatLength; ++i)
        friends.transcripts->appendFriendMessage(everydayMessage(fixture.clock.now(), i), friendID);
    return friendID;
}

// The chat opens: its rows, laid out where they show, to the frame that shows them.
void openTheChat(benchmark::State& state, QString (*fill)(FriendsPageFixture&), int messages)
{
    FriendsPageFixture fixture;
    if (!fixture.error().empty()) {
        state.SkipWithError(fixture.error().c_str());
        return;
    }
    const QString friendID = fill(fixture);
    FriendChatSelection& selection = *fixture.model->socialSubsystemParts().friends->selection;
    for (auto _ : state) {
        selection.setSelectedFriendChatID(friendID);
        benchmark::DoNotOptimize(fixture.window.grabWindow());
        state.PauseTiming();
        selection.clear();
        fixture.window.grabWindow();
        state.ResumeTiming();
    }
    state.counters["messages"] = messages;
}

// From Home to the friends tab with the 300 friends, to the frame that shows their rows.
void switchToTheFriendsTab(benchmark::State& state)
{
    FriendsPageFixture fixture;
    if (!fixture.error().empty()) {
        state.SkipWithError(fixture.error().c_str());
        return;
    }
    MenuRoutingModel& menu = *fixture.model->menuParts().menu;
    for (auto _ : state) {
        menu.selectMenuTab(QStringLiteral("friends"));
        benchmark::DoNotOptimize(fixture.window.grabWindow());
        state.PauseTiming();
        menu.selectMenuTab(QStringLiteral("home"));
        fixture.window.grabWindow();
        state.ResumeTiming();
    }
    state.counters["rows"] = fixture.shownRows();
}

// One more of the longest messages comes into the open chat, to the frame that shows it.
void theLongestMessageArrivesInTheOpenChat(benchmark::State& state)
{
    FriendsPageFixture fixture;
    if (!fixture.error().empty()) {
        state.SkipWithError(fixture.error().c_str());
        return;
    }
    const QString friendID = fillTheFirstChat(fixture);
    FriendsParts& friends = *fixture.model->socialSubsystemParts().friends;
    friends.selection->setSelectedFriendChatID(friendID);
    fixture.window.grabWindow();
    for (auto _ : state) {
        friends.transcripts->appendFriendMessage(longestMessage(fixture.clock.now()), friendID);
        benchmark::DoNotOptimize(fixture.window.grabWindow());
    }
}

void oneTickWithTheRoster(benchmark::State& state)
{
    FriendsPageFixture fixture;
    if (!fixture.error().empty()) {
        state.SkipWithError(fixture.error().c_str());
        return;
    }
    for (auto _ : state)
        tickOnce(fixture);
    state.counters["rows"] = fixture.shownRows();
}

} // namespace
} // namespace plumora::bench

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const char* prefix = "--callgrind-runs=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) != 0)
            continue;
        const int runs = std::atoi(argv[i] + std::strlen(prefix));
        plumora::bench::FriendsPageFixture fixture;
        if (!fixture.error().empty()) {
            std::fprintf(stderr, "%s\n", fixture.error().c_str());
            return 1;
        }
        for (int run = 0; run < runs; ++run)
            plumora::bench::tickOnce(fixture);
        std::printf("%d ticks over %d rows\n", runs, fixture.shownRows());
        return 0;
    }
    benchmark::RegisterBenchmark("FriendsPageTick/300Rows", plumora::bench::oneTickWithTheRoster)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FriendChatOpen/200LongestMessages", plumora::bench::openTheChat,
                                 plumora::bench::fillTheFirstChat, plumora::bench::longChatLength)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FriendChatOpen/2000EverydayMessages", plumora::bench::openTheChat,
                                 plumora::bench::fillTheFirstChatWithEverydayMessages,
                                 plumora::bench::everydayChatLength)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FriendsTabSwitch/300Rows", plumora::bench::switchToTheFriendsTab)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FriendChatArrival/LongestMessage",
                                 plumora::bench::theLongestMessageArrivesInTheOpenChat)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
