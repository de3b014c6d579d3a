#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Gags/DoomscrollSwarmSession.h"
#include "PlumoraApp/Gags/GagsFixture.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCore/Models/ContextSnapshot.h"
#include "TestSupport/Fixtures.h"

#include <optional>
#include <vector>

namespace plumora::testing {

// The swarm on the real model with its flag on, and the browser contexts that feed its watch.

inline const QDateTime kWatchStart = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

inline BrowserTabSnapshot tab(const char* title, std::optional<const char*> url, bool active = false)
{
    BrowserTabSnapshot made;
    made.title = QString::fromUtf8(title);
    if (url)
        made.urlString = QString::fromUtf8(*url);
    made.isActive = active;
    return made;
}

inline ContextSnapshot snapshotAt(double seconds, std::vector<BrowserTabSnapshot> tabs,
                                  std::optional<QString> windowTitle = std::nullopt)
{
    ContextSnapshot snapshot;
    snapshot.capturedAt = kWatchStart.addMSecs(qint64(seconds * 1000));
    snapshot.frontmostApplicationName = QStringLiteral("Firefox");
    snapshot.frontmostWindowTitle = std::move(windowTitle);
    snapshot.browserTabs = std::move(tabs);
    return snapshot;
}

inline ContextSnapshot feedAt(double seconds)
{
    return snapshotAt(seconds, {tab("Shorts", "https://www.youtube.com/shorts/abc", true)});
}

class DoomscrollSwarm : public GagsOnModel
{
protected:
    void SetUp() override
    {
        GagsOnModel::SetUp();
        setFlag(PlumoraFeatureAvailability::enabled);
    }
    DoomscrollSwarmSession& swarm() { return *model->gagsParts().doomscrollSwarm; }
    DesktopAutonomyController& autonomy() { return *model->desktopAutonomyParts().autonomy; }
    void setFlag(PlumoraFeatureAvailability availability)
    {
        PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
        flags.doomscrollSwarm = availability;
        model->settingsParts().settings->setFeatureFlags(flags);
    }
    void feed(double seconds) { swarm().noteContext(feedAt(seconds), autonomy().gates()); }
    std::vector<QString> swarmMessages()
    {
        std::vector<QString> messages;
        for (const JournalEntry& entry : readJournal(*diagnostics))
            if (entry.message.startsWith(QStringLiteral("doomscroll_swarm")))
                messages.push_back(entry.message + QLatin1Char(':') +
                                   entry.metadata.value(QStringLiteral("reason"))
                                       .toString(entry.metadata.value(QStringLiteral("count")).toString()));
        return messages;
    }
    double stamp() { return defaults->real(DoomscrollSwarmSession::lastFiredKey).value_or(0); }
    double nowSeconds() { return double(clock.now().toMSecsSinceEpoch()) / 1000.0; }
    std::optional<QString> bubble() { return stage().desktopPresenceMessage(); }
};

} // namespace plumora::testing
