#pragma once

#include "PlumoraApp/Nook/PlumoraNookScene.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Stage/NotchStageValues.h"

#include <QString>

#include <optional>
#include <vector>

namespace plumora {

class AppSettingsModel;
class CompanionAnimationResolution;
class CompanionNotchActivities;
class CompanionSceneModel;
class DesktopChatModel;
class NookPresentationModel;
class PlumoraDiagnosticsStore;
class RandomSource;

// The companion's performance in its room while the nook shows: the room's entry clip once
// after it arrives, then notch activities one after another (an enter clip, holds of a loop
// broken by the odd variation, an exit clip), or a rest when it has none. It acts only through
// the presentation's animation override and pauses while the room is edited or the companion is
// away from the notch. Main thread.
class NookActivityBeats
{
public:
    struct Parts
    {
        NookPresentationModel& presentation;
        // The placement, the pack and its scenes (the desktop one times the beats) and catalog,
        // which tell whether a clip may play in the nook.
        const CompanionSceneModel& scene;
        const CompanionAnimationResolution& resolution;
        // The pack's notch activities.
        CompanionNotchActivities& notch;
        const AppSettingsModel& settings;
        // The companion's name for the authored activities.
        const DesktopChatModel& chat;
        RandomSource& random;
        // The journal notes each entry and each activity; may be null.
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit NookActivityBeats(const Parts& parts) : m_parts(parts) {}

    // The nook is drawn, the companion sits in the notch and the room is not being edited.
    bool nookActivityBeatEligible() const;
    // The loop for `scene`; it returns only once its task is cancelled, leaving no override.
    QCoro::Task<> runNookActivityBeat(TaskContext context, PlumoraNookScene scene);
    // The pack's notch activities, else the authored desktop activities that fit the nook.
    std::vector<NotchActivityResolved> nookActivityCandidates();

private:
    QCoro::Task<> playNookEntryBeat(TaskContext context, PlumoraNookScene scene);
    QCoro::Task<> playNookActivity(TaskContext context, NotchActivityResolved activity);
    // Waits `seconds` on the clock; a cancellation ends the wait at once.
    QCoro::Task<> wait(TaskContext context, double seconds);
    // The clip's length in the desktop scene; none without a desktop scene.
    std::optional<double> sceneDuration(const QString& clip) const;
    std::optional<QString> nookSafeAnimationName(const QString& clip) const;
    void setOverride(const std::optional<QString>& clip, bool loops);
    void journal(const QString& message, const QString& clip) const;

    Parts m_parts;
};

} // namespace plumora
