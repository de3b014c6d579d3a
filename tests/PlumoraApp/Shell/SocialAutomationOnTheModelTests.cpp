// The social scenarios on the program's own composition: the model built for the scenario (so its
// friends are the in-memory fixture), the scheduler over it and the delegate's tray panel, on the
// Sim platform and a virtual clock.

#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Shell/AppDelegate.h"
#include "PlumoraApp/Shell/AppModelShellParts.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationScheduler.h"
#include "PlumoraApp/Shell/ShellStartUpServices.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraApp/Social/Subsystem/SocialSubsystemParts.h"
#include "PlumoraPlatformKit/SimPlatformServices.h"
#include "TestSupport/QtPrinters.h"

#include <QCoreApplication>
#include <QFile>

namespace plumora::testing {
namespace {

class SocialAutomationOnTheModel : public AppModelTestEnvironment
{
protected:
    void TearDown() override
    {
        scheduler.reset();
        delegate.reset();
        model.reset();
    }

    QString statusFile() const { return root.path() + QStringLiteral("/social.log"); }
    QStringList lines() const
    {
        QFile file(statusFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList result = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        result.removeAll(QString());
        return result;
    }
    QStringList steps() const
    {
        QStringList result;
        for (const QString& line : lines()) {
            const QStringList words = line.split(QLatin1Char(' '));
            result.append(words.first() == QStringLiteral("failed") ? words.mid(0, 2).join(QLatin1Char(' '))
                                                                    : words.first());
        }
        return result;
    }
    std::string shown() const { return lines().join(QLatin1Char('\n')).toStdString(); }

    // The model and the scheduler as the program builds them for `scenario`, launched.
    void launch(const QString& scenario)
    {
        platform = makeSimPlatformServices(clock, &sim);
        readTestPacks();
        QProcessEnvironment launchEnvironment;
        launchEnvironment.insert(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO"), scenario);
        launchEnvironment.insert(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_STATUS_FILE"), statusFile());
        AppModelEnvironment modelEnvironment = environment();
        modelEnvironment.processEnvironment = launchEnvironment;
        model = std::make_unique<AppModel>(modelEnvironment);
        delegate = std::make_unique<AppDelegate>(
            AppDelegate::Parts{.services = {clock, random, paths, *defaults, platform, configuration},
                               .model = startUp.partsOf(*model)});
        scheduler = std::make_unique<SharedMenuAutomationScheduler>(
            appModelSharedMenuAutomationParts(*model, *delegate, launchEnvironment));
        QObject::connect(delegate.get(), &AppDelegate::launched, scheduler.get(),
                         &SharedMenuAutomationScheduler::scheduleSharedMenuAutomationIfNeeded);
        delegate->applicationDidFinishLaunching();
    }

    // Advances the clock in small steps, delivering queued work between them, until the run has
    // written its last line, `stopAt` is written, or `limit` seconds have passed.
    bool runUntil(const std::optional<QString>& stopAt = std::nullopt, double limit = 60)
    {
        const auto finished = [&] {
            const QStringList all = steps();
            return !all.isEmpty() &&
                   (all.last() == QStringLiteral("completed") ||
                    all.last().startsWith(QStringLiteral("failed")) || (stopAt && all.contains(*stopAt)));
        };
        for (double spent = 0; spent <= limit; spent += 0.02) {
            for (int hop = 0; hop < 4; ++hop)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            if (finished())
                return true;
            clock.advance(seconds(0.02));
        }
        return finished();
    }

    SimPlatform sim;
    ShellStartUpServices startUp{clock, paths};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<SharedMenuAutomationScheduler> scheduler;
};

TEST_F(SocialAutomationOnTheModel, TheReceiveRunFollowsTheFriendsEmojiToItsEnd)
{
    launch(QStringLiteral("friends-emoji-receive-smoke"));
    ASSERT_TRUE(runUntil()) << shown();
    EXPECT_EQ(steps(),
              (QStringList{"scheduled", "starting", "automation_profile_ready", "automation_profile_ready",
                           "menu_show_requested", "menu_presented", "friends_tab_requested",
                           "friend_chat_open_requested", "friend_chat_initial_message_visible",
                           "friend_emoji_receive_emitted", "friend_emoji_receive_started",
                           "friend_emoji_receive_presenting", "friend_emoji_receive_completed",
                           "friend_chat_closed", "companion_tab_requested", "completed"}))
        << shown();
}

// A roster of three rows where the fixture has four fails the matrix's roster wait after its 4 s,
// before any send.
TEST_F(SocialAutomationOnTheModel, TheMatrixRunRefusesARosterWithARowMissing)
{
    launch(QStringLiteral("friends-emoji-matrix-smoke"));
    FriendRoster& roster = *model->socialSubsystemParts().friends->roster;
    // Every roster the fixture's listing makes loses its last row.
    QObject::connect(&roster, &FriendRoster::menuFriendsChanged, &roster, [&roster] {
        if (roster.menuFriends().size() == 4)
            roster.setMenuFriends(roster.menuFriends().mid(0, 3));
    });
    ASSERT_TRUE(runUntil()) << shown();
    EXPECT_EQ(steps().last(), QStringLiteral("failed friends_matrix_roster_timeout")) << shown();
    EXPECT_EQ(roster.menuFriends().size(), 3);
    EXPECT_FALSE(steps().contains(QStringLiteral("friend_emoji_gating_ready")));
}

} // namespace
} // namespace plumora::testing
