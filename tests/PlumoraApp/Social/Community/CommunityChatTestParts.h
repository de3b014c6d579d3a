#pragma once

#include "FakeCommunityChatService.h"
#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/TemporaryHome.h"
#include "TestSupport/VirtualClockTest.h"

#include <QLocale>

#include <memory>
#include <optional>
#include <vector>

namespace plumora::testing {

inline const QString kUserID = QStringLiteral("6F1C2C3A-0000-4000-8000-00000000A11C");
inline const QString kOtherUserID = QStringLiteral("0b7e5c11-0000-4000-8000-000000000b0b");

// Every event the community chat reported, as the error reporting would get it.
struct RecordingReportSink final : DiagnosticsReportSink
{
    struct Event
    {
        PlumoraDiagnosticsLogLevel level;
        QString category;
        QString message;
        std::optional<DiagnosticsMetadata> metadata;
    };
    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        events.push_back({level, category, message, metadata});
    }
    QStringList messages(const QString& category = QStringLiteral("community")) const
    {
        QStringList found;
        for (const Event& event : events) {
            if (event.category == category)
                found.append(event.message);
        }
        return found;
    }
    std::vector<Event> events;
};

// The menu's page, which also records the registration gate the controller asks for.
struct FakeCommunityChatPage final : CommunityChatPage
{
    bool communityChatPresented() const override { return presented; }
    void setCommunityChatPresented(bool value) override { presented = value; }
    void hideReleaseNotesAndIntegrations() override { ++hiddenOverlyingPages; }
    void presentRegistrationGate(const QString& message, bool revealMenu, bool)
    {
        gateMessages.append(message);
        lastGateRevealedMenu = revealMenu;
    }
    bool presented = false;
    int hiddenOverlyingPages = 0;
    QStringList gateMessages;
    bool lastGateRevealedMenu = false;
};

struct FakeCommunityChatCompanion final : CommunityChatCompanion
{
    QString companionName() const override { return QStringLiteral("Pip"); }
    CommunityChatCompanionActivity companionActivity() const override { return activity; }
    bool companionLivesOnDesktop() const override { return onDesktop; }
    void presentDesktopMention(const QString& phrase, const QString& status, double holdSeconds) override
    {
        desktopMentions.append(phrase);
        lastStatus = status;
        lastHoldSeconds = holdSeconds;
    }
    CommunityChatCompanionActivity activity;
    bool onDesktop = true;
    QStringList desktopMentions;
    QString lastStatus;
    double lastHoldSeconds = 0;
};

// The controller over real state, access and settings parts, a scripted backend and fakes for
// the page and the companion, joined to its relays as their compositions would. Time is virtual
// and starts at `start`.
class CommunityChatTest : public VirtualClockTest
{
protected:
    static inline const QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

    CommunityChatTest()
        : defaults(UserDefaults::inMemory()),
          settings({.defaults = *defaults,
                    .featureFlags =
                        flags(PlumoraFeatureAvailability::enabled, PlumoraFeatureAvailability::enabled)}),
          access(signedIn(), false, start, QLocale::c()),
          diagnostics(AppPaths::underRoot(home.path()), &sink), status(nullptr),
          state({.access = access, .settings = settings}), service(clock),
          controller({.clock = clock,
                      .random = random,
                      .state = state,
                      .access = access,
                      .settings = settings,
                      .status = status,
                      .relays = relays,
                      .service = &service,
                      .diagnostics = &diagnostics})
    {
        clock.setWallTime(start);
        QObject::connect(&controller, &CommunityChatController::registrationGateRequested, &controller,
                         [this](const QString& message, bool revealMenu, bool dismissDesktopControls) {
                             page.presentRegistrationGate(message, revealMenu, dismissDesktopControls);
                         });
    }

    static PlumoraFeatureFlags flags(PlumoraFeatureAvailability general, PlumoraFeatureAvailability support)
    {
        PlumoraFeatureFlags result;
        result.globalChat = general;
        result.supportChat = support;
        result.quests = PlumoraFeatureAvailability::enabled;
        return result;
    }
    static PlumoraUserProfile signedIn()
    {
        PlumoraUserProfile profile;
        profile.id = kUserID;
        profile.isAuthenticated = true;
        profile.displayName = QStringLiteral("Ada");
        return profile;
    }

    // A message `secondsAfterStart` into the test, by another user unless `author` says so.
    static PlumoraCommunityChatMessage
    message(double secondsAfterStart, const QString& body = QStringLiteral("hi"),
            PlumoraCommunityChatChannel channel = PlumoraCommunityChatChannel::general,
            const QString& author = kOtherUserID)
    {
        return {.id = QUuid::createUuid(),
                .channel = channel,
                .author = {.id = author, .displayName = QStringLiteral("Grace")},
                .body = body,
                .createdAt = start.addMSecs(qint64(secondsAfterStart * 1000))};
    }
    static CommunityChatChannelMessages snapshotOf(const QList<PlumoraCommunityChatMessage>& general,
                                                   const QList<PlumoraCommunityChatMessage>& support = {})
    {
        return {{PlumoraCommunityChatChannel::general, general},
                {PlumoraCommunityChatChannel::support, support}};
    }
    const QList<PlumoraCommunityChatMessage>& general() const
    {
        return state.communityChatMessagesByChannel().at(PlumoraCommunityChatChannel::general);
    }
    QString statusLine() const { return state.communityChatStatusMessage().value_or(QString()); }

    TemporaryHome home;
    SeededRandomSource random{7};
    std::unique_ptr<UserDefaults> defaults;
    AppSettingsModel settings;
    AccessModel access;
    RecordingReportSink sink;
    PlumoraDiagnosticsStore diagnostics;
    AppStatusModel status;
    CommunityChatStateModel state;
    FakeCommunityChatService service;
    FakeCommunityChatPage page;
    FakeCommunityChatCompanion companion;
    CommunityChatRelays relays;
    CommunityChatPageRelay::Joined pageJoined{relays.page, page};
    // A test resets it to run with no companion, as before the placement is built or after it went.
    std::optional<CommunityChatCompanionRelay::Joined> companionJoined{std::in_place, relays.companion,
                                                                       companion};
    CommunityChatController controller;
};

} // namespace plumora::testing
