#pragma once

// The reviewed activities on the real model: the generated family packs, a seeded random source
// with queued draws, the diagnostics events, a recording window vacuum and the clips played.

#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivityTables.h"
#include "PlumoraCore/Behavior/CompanionBehaviorTuning.h"
#include "PlumoraPlatformKit/Input/SimInputIdleSource.h"

#include <deque>

namespace plumora::testing {

inline CompanionPack activityTestPack(const QString& folder)
{
    return CompanionPackFolderReader::readPack(testPackCatalogFolder() + QLatin1Char('/') + folder,
                                               CompanionPackSource::bundled);
}

// The seeded source, with draws a test queues ahead of it.
class ActivityRandom final : public RandomSource
{
public:
    double nextUnit() override
    {
        if (scripted.empty())
            return seeded.nextUnit();
        const double unit = scripted.front();
        scripted.pop_front();
        return unit;
    }
    std::deque<double> scripted;
    SeededRandomSource seeded{11};
};

class ActivityEventSink final : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel, const QString&, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        events.emplace_back(message, metadata.value_or(DiagnosticsMetadata{}));
    }
    std::vector<std::pair<QString, DiagnosticsMetadata>> events;
};

// One base clip the figure was given, and when.
struct PlayedClip
{
    QString name;
    double at;
    bool loops;
};

// The real model on the Sim platform and the virtual clock with a generated family pack: the
// activity routines started as the roaming loop starts them, every base clip recorded.
class ActivityDispatch : public CompanionWiring
{
protected:
    void SetUp() override
    {
        diagnostics = std::make_unique<PlumoraDiagnosticsStore>(paths, &sink);
        model = std::make_unique<AppModel>(AppModelEnvironment{.clock = clock,
                                                               .random = activityRandom,
                                                               .paths = paths,
                                                               .defaults = *defaults,
                                                               .platform = platform,
                                                               .configuration = configuration,
                                                               .overlay = overlayRelay,
                                                               .processEnvironment = QProcessEnvironment(),
                                                               .arguments = {QStringLiteral("fablewisp")},
                                                               .diagnostics = diagnostics.get()});
        signIn();
        start = clock.now();
    }
    // The model reports to the diagnostics store below until it is gone, so it goes first (after
    // what a derived fixture holds of it).
    ~ActivityDispatch() override { model.reset(); }

    void load(const QString& folder)
    {
        selectAndLoad(activityTestPack(folder));
        QObject::connect(model->companionParts().companionScene.get(),
                         &CompanionSceneModel::companionPlaybackChanged, model.get(),
                         [this] { recordBase(); });
    }

    void recordBase()
    {
        const auto& playback = model->companionParts().companionScene->companionPlayback();
        if (!playback)
            return;
        for (const auto& track : playback->tracks)
            if (track.trackIndex == 0 && track.animationName &&
                (played.empty() || played.back().name != *track.animationName || !track.loops))
                played.push_back({*track.animationName, seconds(), track.loops});
    }

    double seconds() const { return double(start.msecsTo(clock.now())) / 1000.0; }

    DesktopAutonomyController& autonomy() { return *model->desktopAutonomyParts().autonomy; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }
    SimInputIdleSource& idle() { return *dynamic_cast<SimInputIdleSource*>(platform.inputIdle.get()); }

    // Starts the reviewed dispatch as the roaming loop does; its answer lands in `result`.
    TaskHandle dispatchFamily(const QString& familyID, CompanionContextCategory category)
    {
        return startTask(
            clock, testTasks.get(), QStringLiteral("test dispatch"),
            [this, familyID, category](TaskContext context) -> QCoro::Task<> {
                result =
                    co_await autonomy().reviewedActivities().performReviewedBriskoDesktopActivityIfEligible(
                        context, familyID, category);
            });
    }

    void run(double seconds)
    {
        for (double spent = 0; spent < seconds; spent += 0.05)
            clock.advance(std::chrono::milliseconds(50));
    }
    bool runUntil(const std::function<bool()>& done, double limit)
    {
        for (double spent = 0; spent < limit; spent += 0.05) {
            if (done())
                return true;
            clock.advance(std::chrono::milliseconds(50));
        }
        return done();
    }

    std::vector<QString> names() const
    {
        std::vector<QString> list;
        for (const auto& clip : played)
            list.push_back(clip.name);
        return list;
    }
    std::optional<PlayedClip> first(const QString& name) const
    {
        for (const auto& clip : played)
            if (clip.name == name)
                return clip;
        return std::nullopt;
    }
    std::size_t count(const QString& name) const
    {
        return std::size_t(std::count_if(played.begin(), played.end(),
                                         [&](const PlayedClip& clip) { return clip.name == name; }));
    }
    std::vector<DiagnosticsMetadata> noops() const
    {
        std::vector<DiagnosticsMetadata> found;
        for (const auto& [message, metadata] : sink.events)
            if (message == QStringLiteral("behavior_beat_noop"))
                found.push_back(metadata);
        return found;
    }
    bool cooling(const QString& key) const
    {
        return model->desktopAutonomyParts().autonomy.get()->desktopIdleActivityCooldowns().isCoolingDown(
            key, clock.now());
    }
    double sceneDuration(const QString& clip) const
    {
        return model->companionParts().companionScene->companionScene()->duration(clip);
    }

    ActivityRandom activityRandom;
    ActivityEventSink sink;
    std::unique_ptr<PlumoraDiagnosticsStore> diagnostics;
    std::vector<PlayedClip> played;
    std::optional<bool> result;
    QDateTime start;
};

} // namespace plumora::testing
