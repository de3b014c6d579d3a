#pragma once

// The variant records of the animation set: idle, turn and travel clips, and the three-phase
// sit, jump and pickup clips.

#include "PlumoraAppSupport/JsonRecordFields.h"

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

    friend bool operator==(const CompanionIdleVariantManifest&,
                           const CompanionIdleVariantManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionIdleVariantManifest;
        return std::tuple{record::field("name", &M::name),
                          record::field("weight", &M::weight),
                          record::field("animation", &M::animation),
                          record::field("minSeconds", &M::minSeconds),
                          record::field("maxSeconds", &M::maxSeconds),
                          record::field("loops", &M::loops)};
    }
};

struct CompanionSingleAnimationVariantManifest
{
    QString name;
    double weight = 0;
    QString animation;

    friend bool operator==(const CompanionSingleAnimationVariantManifest&,
                           const CompanionSingleAnimationVariantManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionSingleAnimationVariantManifest;
        return std::tuple{record::field("name", &M::name), record::field("weight", &M::weight),
                          record::field("animation", &M::animation)};
    }
};

struct CompanionMovementVariantManifest
{
    QString name;
    double weight = 0;
    QString animation;
    // Journey time at this pace is divided by it; 1 is the pace's nominal speed.
    double speed = 0;

    friend bool operator==(const CompanionMovementVariantManifest&,
                           const CompanionMovementVariantManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionMovementVariantManifest;
        return std::tuple{record::field("name", &M::name), record::field("weight", &M::weight),
                          record::field("animation", &M::animation), record::field("speed", &M::speed)};
    }
};

struct CompanionMovementAnimationsManifest
{
    std::vector<CompanionMovementVariantManifest> walk;
    std::vector<CompanionMovementVariantManifest> run;
    std::vector<CompanionMovementVariantManifest> trot;

    friend bool operator==(const CompanionMovementAnimationsManifest&,
                           const CompanionMovementAnimationsManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionMovementAnimationsManifest;
        return std::tuple{record::field("walk", &M::walk), record::field("run", &M::run),
                          record::field("trot", &M::trot)};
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

    friend bool operator==(const CompanionThreePhaseAnimationVariantManifest&,
                           const CompanionThreePhaseAnimationVariantManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionThreePhaseAnimationVariantManifest;
        return std::tuple{record::field("name", &M::name), record::field("weight", &M::weight),
                          record::field("phase1", &M::phase1), record::field("phase2", &M::phase2),
                          record::field("phase3", &M::phase3)};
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

    friend bool operator==(const CompanionDockHopTuningManifest&,
                           const CompanionDockHopTuningManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionDockHopTuningManifest;
        return std::tuple{record::field("speed", &M::speed),
                          record::field("takeoffHold", &M::takeoffHold),
                          record::field("airborneHold", &M::airborneHold),
                          record::field("landingHold", &M::landingHold),
                          record::field("apexBoost", &M::apexBoost),
                          record::field("descentDuration", &M::descentDuration)};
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

    friend bool operator==(const CompanionJumpVariantManifest&,
                           const CompanionJumpVariantManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionJumpVariantManifest;
        return std::tuple{record::field("name", &M::name),      record::field("weight", &M::weight),
                          record::field("phase1", &M::phase1),  record::field("phase2", &M::phase2),
                          record::field("phase3", &M::phase3),  record::field("distance", &M::distance),
                          record::field("speed", &M::speed),    record::field("height", &M::height),
                          record::field("dockHop", &M::dockHop)};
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

    friend bool operator==(const CompanionPickupVariantManifest&,
                           const CompanionPickupVariantManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionPickupVariantManifest;
        return std::tuple{record::field("name", &M::name), record::field("weight", &M::weight),
                          record::field("up", &M::up),     record::field("idle", &M::idle),
                          record::field("fall", &M::fall), record::field("fallDown", &M::fallDown),
                          record::field("left", &M::left), record::field("right", &M::right),
                          record::field("move", &M::move), record::field("reactions", &M::reactions)};
    }
};

} // namespace plumora

// The coding of these records is compiled once, in the pack manifest's source file.
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionIdleVariantManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionSingleAnimationVariantManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionMovementVariantManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionMovementAnimationsManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionThreePhaseAnimationVariantManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionDockHopTuningManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionJumpVariantManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionPickupVariantManifest);
