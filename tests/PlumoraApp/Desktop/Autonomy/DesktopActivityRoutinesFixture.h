#pragma once

// The activity routines on the real model: a fixed-draw random source, the figure's base clip
// changes, and the flight and its motion rules wired as the hub wires them.
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopRoutineLines.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/ReferenceDate.h"
#include "TestSupport/QtPrinters.h"

#include <cmath>
#include <numbers>

namespace plumora::testing {

// Every draw answers the same unit, so each chance either passes (below it) or fails.
class DialRandomSource final : public RandomSource
{
public:
    double nextUnit() override { return value; }
    double value = 0.5;
};

// One change of the figure's base clip, with when it came.
struct BaseChange
{
    double at;
    std::optional<QString> clip;
    bool loops;
    std::vector<NativeSpineQueuedAnimation> queued;
};

// The routines on the real model: the Sim platform, the virtual clock and the generated Pebble
// pack (one jump, one sit, the sleep and wake clips).
class ActivityRoutines : public CompanionWiring
{
protected:
    void SetUp() override
    {
        arrangeDefaults();
        // Check-ins would speak for the companion and silence the routines' own lines.
        configuration.featureFlags.proactiveCheckins = PlumoraFeatureAvailability::off;
        AppModelEnvironment env{.clock = clock,
                                .random = dial,
                                .paths = paths,
                                .defaults = *defaults,
                                .platform = platform,
                                .configuration = configuration,
                                .overlay = overlayRelay,
                                .processEnvironment = QProcessEnvironment(),
                                .arguments = {QStringLiteral("fablewisp")}};
        model = std::make_unique<AppModel>(env);
        signIn();
        selectAndLoad(pebblePack());
        stage().setDesktopCompanionProgress(0.3);
        stage().setDesktopCompanionLift(0);
        stage().setDesktopCompanionFacing(DesktopCompanionFacing::right);
        model->companionParts().companionPlayback.get()->setCompanionPlayback(clip("idle_A"), true);
    }
    virtual void arrangeDefaults() {}

    DesktopAutonomyController& autonomy() { return *model->desktopAutonomyParts().autonomy; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }
    static QString clip(const char* bare) { return QStringLiteral("pebble_") + QString::fromLatin1(bare); }
    double clipSeconds(const char* bare) const
    {
        return model->companionParts().companionScene->companionScene()->duration(clip(bare));
    }
    QString lastEmote() const { return model->companionParts().companionScene->state().lastEmote; }
    bool cooling(const char* key) const
    {
        return model->desktopAutonomyParts().autonomy.get()->desktopIdleActivityCooldowns().isCoolingDown(
            QString::fromLatin1(key), clock.now());
    }

    TaskHandle start(const TaskBody& routine)
    {
        startedAt = clock.monotonicNow();
        changes.clear();
        noteBase();
        TaskHandle task = startTask(clock, nullptr, QStringLiteral("routine under test"), routine);
        noteBase();
        return task;
    }
    double elapsed() const { return toSeconds(clock.monotonicNow() - startedAt); }
    void noteBase()
    {
        const auto& playback = model->companionParts().companionScene->companionPlayback();
        if (!playback)
            return;
        for (const auto& track : playback->tracks) {
            if (track.trackIndex != 0)
                continue;
            if (changes.empty() || changes.back().clip != track.animationName ||
                changes.back().queued != track.queued)
                changes.push_back({elapsed(), track.animationName, track.loops, track.queued});
        }
    }
    // Advances in 10 ms steps, noting each change of the base clip.
    void step(double seconds, const std::function<void()>& each = {})
    {
        for (double spent = 0; spent < seconds - 1e-9; spent += 0.01) {
            clock.advance(std::chrono::milliseconds(10));
            noteBase();
            if (each)
                each();
        }
    }
    bool runToEnd(const TaskHandle& task, double limit = 120)
    {
        for (double spent = 0; spent < limit && !task.isFinished(); spent += 0.01)
            step(0.01);
        return task.isFinished();
    }
    const BaseChange* firstChangeTo(const QString& name) const
    {
        for (const BaseChange& change : changes)
            if (change.clip == name)
                return &change;
        return nullptr;
    }

    // An arc flight over the model's stage, as the hub wires its own.
    DesktopArcTraversal& flight()
    {
        if (!m_flight) {
            m_flight = std::make_unique<DesktopArcTraversal>(DesktopArcTraversal::Parts{
                stage(), *model->companionParts().companionScene, *model->companionParts().companionPlayback,
                *model->companionParts().animationParts->conversation(),
                *model->desktopSubsystemParts().locomotion->desktopLocomotion,
                model->desktopSubsystemParts().locomotion->desktopLocomotion.get()});
        }
        return *m_flight;
    }

    DialRandomSource dial;
    std::unique_ptr<DesktopArcTraversal> m_flight;
    Duration startedAt{};
    std::vector<BaseChange> changes;
};

// The signed-in user's stored needs, with this energy deficit.
inline Json storedNeedsWithEnergy(double energy, const QDateTime& at)
{
    return Json{{"user-1",
                 {{"energyDeficit", energy},
                  {"playDeficit", 10},
                  {"curiosityDeficit", 10},
                  {"comfortDeficit", 10},
                  {"line", "resting"},
                  {"lastDecayAt", ReferenceDate(at).secondsSinceReference()}}}};
}

} // namespace plumora::testing
