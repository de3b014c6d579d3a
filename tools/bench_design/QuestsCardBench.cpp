// The quests card's cost: a tab change on the open panel to the quests tab holding a full
// journey day (timeline, chest, rows with chips, the help buttons, the language menu, the day-done
// note and the monthly dropdown), to the first frame, on the software renderer.
#include "BenchMenuSurface.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/Pages/Quests/DailyQuestsCardModel.h"
#include "PlumoraApp/Menu/Pages/Quests/QuestsPageParts.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Progression/XPAwards.h"
#include "PlumoraApp/Rewards/CollectionSession.h"
#include "PlumoraApp/Rewards/EmberSession.h"
#include "PlumoraApp/Rewards/QuestKnock/WordOfDayLanguageStore.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Rewards/RewardRevealSession.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Shop/ShopWalletLoader.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserCalendar.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include <QCoreApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace plumora;

PlumoraFeatureFlags questFlags()
{
    PlumoraFeatureFlags flags;
    flags.quests = flags.questRewardBundle = flags.tokenShop = PlumoraFeatureAvailability::enabled;
    return flags;
}

// Day 6 of the journey, done, with its chest to open, six quests and a monthly set.
PlumoraQuestSurfacePresentation fullJourneyDay()
{
    PlumoraQuestSurfacePresentation presentation;
    QList<PlumoraQuestSurfaceMission> missions;
    for (const char* id : {"d6-chat", "d6-pat", "d6-word-of-day", "d6-feed", "d6-journal", "d6-perch"})
        missions.append({.id = QString::fromLatin1(id),
                         .title = QStringLiteral("A quest of the sixth day, ") + QString::fromLatin1(id),
                         .objective = QStringLiteral("Do what the quest asks."),
                         .stateLabel = QStringLiteral("Complete"),
                         .progressValue = 1,
                         .goalValue = 1,
                         .isComplete = true,
                         .rewardTokens = 10,
                         .helpNote = QStringLiteral("A note on how to do it.")});
    presentation.daily = {.symbol = QStringLiteral("list.bullet.rectangle.fill"),
                          .eyebrow = QStringLiteral("TUTORIAL DAY 6"),
                          .title = QStringLiteral("Today's quests"),
                          .missions = missions,
                          .allCompleteBonusTokens = 15,
                          .tutorialDay = 6,
                          .chest = PlumoraQuestSurfaceChest{.day = 6, .tokens = 25, .unlockable = true}};
    presentation.monthly = PlumoraQuestSurfaceMissionSet{.eyebrow = QStringLiteral("3 PER MONTH"),
                                                         .title = QStringLiteral("The month's drop"),
                                                         .missions = missions.mid(0, 3)};
    return presentation;
}

// A companion is picked: the quests tab shows.
struct PickedCompanion final : MenuCompanionPort
{
    bool hasSelectedPack() const override { return true; }
    bool companionOnDesktop() const override { return true; }
    bool hasQueuedReminder() const override { return false; }
};

class QuestsCardBench
{
public:
    QuestsCardBench()
        : defaults(UserDefaults::inMemory()), settings({.defaults = *defaults, .featureFlags = questFlags()}),
          access(PlumoraUserProfile{.id = QStringLiteral("bench"),
                                    .displayName = QStringLiteral("Bench"),
                                    .isAuthenticated = true},
                 false, clock.now()),
          nook({.clock = clock, .overlay = overlayRelay}),
          communityChat({.access = access, .settings = settings}),
          menu(MenuRoutingParts{.clock = clock,
                                .defaults = *defaults,
                                .access = access,
                                .settings = settings,
                                .shop = shop,
                                .nook = nook,
                                .communityChat = communityChat,
                                .overlay = overlayRelay,
                                .relays = relays}),
          scaffold(MenuScaffoldParts{.clock = clock, .menu = menu, .access = access})
    {
        grants.attach(collection, reveal);
        card.present(fullJourneyDay());
        const QUrl page(QString::fromLatin1(QuestsPageParts::pageUrl));
        menu.pageRegistry()->setPageModel(page, &card);
        menu.pageRegistry()->registerPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::quests), page);

        surface = showBenchMenuSurface(engine, root, window, menu, scaffold, QSize(448, 790), error);
    }

    // The card on screen counts down to the reset of its done day.
    bool showsCard() { return card.countdown()->active(); }

    VirtualClock clock;
    std::unique_ptr<UserDefaults> defaults;
    AppSettingsModel settings;
    AccessModel access;
    ShopStateModel shop;
    OverlayHostRelay overlayRelay;
    NookPresentationModel nook;
    CommunityChatStateModel communityChat;
    AppStatusModel status{nullptr};
    PickedCompanion companion;
    MenuRoutingRelays relays;
    MenuCompanionRelay::Joined companionJoined{relays.companion, companion};
    MenuRoutingModel menu;
    MenuScaffoldModel scaffold;
    UserStateModel userState{
        {.clock = clock, .defaults = *defaults, .initialStateUserKey = QStringLiteral("bench")}};
    SystemUserCalendar calendar;
    RewardsContext rewards{.clock = clock,
                           .defaults = *defaults,
                           .userState = userState,
                           .settings = settings,
                           .calendar = calendar};
    RewardGrantQueue grants{rewards, nullptr, shop};
    RewardRevealSession reveal{grants};
    CollectionSession collection{{.context = rewards, .grants = grants, .reveal = reveal}};
    SeededRandomSource random{7};
    EmberSession ember{{.context = rewards, .grants = grants}};
    XPAwards xp{
        {.clock = clock, .random = random, .userState = userState, .settings = settings, .ember = ember}};
    ProgressionModel progression{ProgressionContext{.clock = clock,
                                                    .userState = userState,
                                                    .settings = settings,
                                                    .xp = xp,
                                                    .grants = grants,
                                                    .ember = ember,
                                                    .calendar = calendar}};
    WordOfDayLanguageStore languages{{.defaults = *defaults, .userState = userState}};
    ShopWalletLoader wallet{{.clock = clock, .userState = userState, .settings = settings, .shop = shop}};
    DailyQuestsCardModel card{{.shop = shop,
                               .wallet = wallet,
                               .grants = grants,
                               .settings = settings,
                               .userState = userState,
                               .wordOfDayLanguage = languages,
                               .progression = progression,
                               .clock = clock,
                               .calendar = calendar}};
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickItem* surface = nullptr;
    QQuickWindow window;
    QString error;
};

// From the home tab (an empty route card) to the quests tab: the card and its measuring copy are built from
// the presentation, the transition starts, and the frame is drawn.
void BM_QuestsCardFirstFrameOfAFullJourneyDay(benchmark::State& state)
{
    QuestsCardBench bench;
    if (!bench.surface) {
        state.SkipWithError(qPrintable(bench.error));
        return;
    }
    bench.menu.setMenuPresented(true);
    bench.clock.advance(seconds(0.07));
    for (auto _ : state) {
        state.PauseTiming();
        bench.menu.selectMenuTab(QStringLiteral("home"));
        (void)bench.window.grabWindow();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        bench.menu.selectMenuTab(QStringLiteral("quests"));
        const QImage frame = bench.window.grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
    }
    if (!bench.showsCard())
        state.SkipWithError("the card did not show");
}
BENCHMARK(BM_QuestsCardFirstFrameOfAFullJourneyDay)->Unit(benchmark::kMillisecond);

} // namespace
