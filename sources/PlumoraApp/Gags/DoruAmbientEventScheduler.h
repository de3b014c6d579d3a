#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopAmbientGags.h"

#include <QString>

#include <vector>

namespace plumora {

class AccessibilitySettings;
class AppSettingsModel;
class Clock;
class CompanionSceneModel;
class DesktopStageModel;
class DoruCallSession;
class DoruGlitchSession;
class DoruJobChaseSession;
class DoruPeekSession;
class PlumoraDiagnosticsStore;
class RandomSource;
class UserDefaults;

// Now and then, when roaming picks a special event, the meme companion performs one of its gags
// instead: at most once every six hours (kept across launches), and then only on 12 % of the
// picks that pass every other test. Holds no state of its own but the stamp of the last gag it
// started. Main thread.
class DoruAmbientEventScheduler : public DesktopAmbientGags
{
public:
    enum class AmbientEvent { call, peek, glitch, siren, vacuumSuck, jobChase };

    // All outlive the scheduler; `journal` and `accessibility` may be null.
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        PlumoraDiagnosticsStore* journal;
        UserDefaults& defaults;
        const AppSettingsModel& settings;
        const CompanionSceneModel& scene;
        const DesktopStageModel& stage;
        const AccessibilitySettings* accessibility;
        DoruCallSession& call;
        DoruPeekSession& peek;
        DoruGlitchSession& glitch;
        DoruJobChaseSession& jobChase;
    };

    static constexpr double chance = 0.12;
    static constexpr double cooldownSeconds = 21600;
    static constexpr double callWeight = 1.35;
    static constexpr double otherWeight = 1.0;
    static constexpr double callLeftEdge = 0.25;
    static inline const QString lastFiredKey = QStringLiteral("plumora.doruAmbientEventsLastFiredAt");

    explicit DoruAmbientEventScheduler(const Parts& parts) : m_parts(parts) {}

    bool tickAmbientGagScheduler(const DesktopAutonomyGates& gates,
                                 DesktopSpecialEvents& specialEvents) override;

    // The name written into "doru_ambient_event_fired".
    static QString eventName(AmbientEvent event);
    // The events that could start now, in their fixed order.
    std::vector<AmbientEvent> eligibleEvents() const;

private:
    bool isEligible(AmbientEvent event) const;
    bool fire(AmbientEvent event, DesktopSpecialEvents& specialEvents);
    bool sceneHasClipMatching(const QString& token) const;
    bool chaseImagePresent() const;
    bool reduceMotion() const;
    bool isWithinCooldown() const;

    Parts m_parts;
};

} // namespace plumora
