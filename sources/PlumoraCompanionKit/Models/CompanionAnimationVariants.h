#pragma once

// The variant records of the animation set: idle, turn and travel clips, and the three-phase
// sit, jump and pickup clips.

#include "PlumoraCompanionKit/Models/ManifestCoding.h"

namespace plumora {

struct CompanionIdleVariantManifest
{
    QString name;
    double weight = 0;
    QString animation;
    std::optional<double> minSeconds;
    std::optional<double> maxSeconds;
    // Absent or true: a looping idle; false: a one-shot idle special.
    std::optional<bool> loops;

    friend bool operator==(const CompanionIdleVariantManifest&, const CompanionIdleVariantManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionIdleVariantManifest;
        return std::tuple{manifest::field("name", &M::name), manifest::field("weight", &M::weight),
            manifest::field("animation", &M::animation), manifest::field("minSeconds", &M::minSeconds),
            manifest::field("maxSeconds", &M::maxSeconds), manifest::field("loops", &M::loops)};
    }
};

struct CompanionSingleAnimationVariantManifest
{
    QString name;
    double weight = 0;
    QString animation;

    friend bool operator==(const CompanionSingleAnimationVariantManifest&, const CompanionSingleAnimationVariantManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionSingleAnimationVariantManifest;
        return std::tuple{manifest::field("name", &M::name), manifest::field("weight", &M::weight),
            manifest::field("animation", &M::animation)};
    }
};

struct CompanionMovementVariantManifest
{
    QString name;
    double weight = 0;
    QString animation;
    // Journey time at this pace is divided by it; 1 is the pace's nominal speed.
    double speed = 0;

    friend bool operator==(const CompanionMovementVariantManifest&, const CompanionMovementVariantManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionMovementVariantManifest;
        return std::tuple{manifest::field("name", &M::name), manifest::field("weight", &M::weight),
            manifest::field("animation", &M::animation), manifest::field("speed", &M::speed)};
    }
};

struct CompanionMovementAnimationsManifest
{
    std::vector<CompanionMovementVariantManifest> walk;
    std::vector<CompanionMovementVariantManifest> run;
    std::vector<CompanionMovementVariantManifest> trot;

    friend bool operator==(const CompanionMovementAnimationsManifest&, const CompanionMovementAnimationsManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionMovementAnimationsManifest;
        return std::tuple{
            manifest::field("walk", &M::walk), manifest::field("run", &M::run), manifest::field("trot", &M::trot)};
    }
};

// One way to sit: sit down once, stay seated in a loop, stand up once.
struct CompanionThreePhaseAnimationVariantManifest
{
    QString name;
    double weight = 0;
    QString phase1;
    QString phase2;
    QString phase3;

    friend bool operator==(const CompanionThreePhaseAnimationVariantManifest&, const CompanionThreePhaseAnimationVariantManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionThreePhaseAnimationVariantManifest;
        return std::tuple{manifest::field("name", &M::name), manifest::field("weight", &M::weight),
            manifest::field("phase1", &M::phase1), manifest::field("phase2", &M::phase2),
            manifest::field("phase3", &M::phase3)};
    }
};

// Timing of a jump variant used for a hop onto or off the Dock; every absent member takes the
// hop's own default.
struct CompanionDockHopTuningManifest
{
    std::optional<double> speed;
    std::optional<double> takeoffHold;
    std::optional<double> airborneHold;
    std::optional<double> landingHold;
    std::optional<double> apexBoost;
    std::optional<double> descentDuration;

    friend bool operator==(const CompanionDockHopTuningManifest&, const CompanionDockHopTuningManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionDockHopTuningManifest;
        return std::tuple{manifest::field("speed", &M::speed), manifest::field("takeoffHold", &M::takeoffHold),
            manifest::field("airborneHold", &M::airborneHold), manifest::field("landingHold", &M::landingHold),
            manifest::field("apexBoost", &M::apexBoost), manifest::field("descentDuration", &M::descentDuration)};
    }
};

// One way to jump: takeoff, airborne, landing. distance, speed and height are carried only.
struct CompanionJumpVariantManifest
{
    QString name;
    double weight = 0;
    QString phase1;
    QString phase2;
    QString phase3;
    double distance = 0;
    double speed = 0;
    double height = 0;
    std::optional<CompanionDockHopTuningManifest> dockHop;

    friend bool operator==(const CompanionJumpVariantManifest&, const CompanionJumpVariantManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionJumpVariantManifest;
        return std::tuple{manifest::field("name", &M::name), manifest::field("weight", &M::weight),
            manifest::field("phase1", &M::phase1), manifest::field("phase2", &M::phase2),
            manifest::field("phase3", &M::phase3), manifest::field("distance", &M::distance),
            manifest::field("speed", &M::speed), manifest::field("height", &M::height),
            manifest::field("dockHop", &M::dockHop)};
    }
};

// How the companion behaves while the user carries it. Features use the first variant.
struct CompanionPickupVariantManifest
{
    QString name;
    double weight = 0;
    QString up;
    QString idle;
    QString fall;
    QString fallDown;
    std::optional<QString> left;
    std::optional<QString> right;
    std::optional<QString> move;
    std::optional<std::vector<QString>> reactions;

    friend bool operator==(const CompanionPickupVariantManifest&, const CompanionPickupVariantManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionPickupVariantManifest;
        return std::tuple{manifest::field("name", &M::name), manifest::field("weight", &M::weight),
            manifest::field("up", &M::up), manifest::field("idle", &M::idle), manifest::field("fall", &M::fall),
            manifest::field("fallDown", &M::fallDown), manifest::field("left", &M::left),
            manifest::field("right", &M::right), manifest::field("move", &M::move),
            manifest::field("reactions", &M::reactions)};
    }
};

} // namespace plumora
