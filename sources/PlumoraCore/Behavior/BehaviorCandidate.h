#pragma once

#include "PlumoraCore/Behavior/BehaviorArchetype.h"

#include <QString>

namespace plumora {

// One behaviour the autonomous choice may pick: its kind, where it happens and how it is carried
// out.
struct BehaviorCandidate
{
    // How a chosen candidate is carried out.
    struct Dispatch
    {
        enum class Kind {
            // A reviewed hobby activity of `familyID`, phased or not.
            reviewedFamily,
            idleVariation,
            sit,
            hop,
            expressiveHold,
            shortStroll,
            freeRoam,
            windowPerch,
            // A perch or watch chosen for the front application.
            contextExcursion,
            specialEvent,
            // The settled pose while music plays.
            musicSettled
        };

        Kind kind = Kind::idleVariation;
        // Only for reviewedFamily.
        QString familyID;
        bool isPhased = false;

        static Dispatch reviewedFamily(QString id, bool phased)
        {
            return {Kind::reviewedFamily, std::move(id), phased};
        }
        static Dispatch of(Kind kind) { return {kind, {}, false}; }

        bool operator==(const Dispatch&) const = default;
    };

    BehaviorArchetype archetype = BehaviorArchetype::idleVariant;
    BehaviorPlace place = BehaviorPlace::inPlace;
    Dispatch dispatch;

    bool operator==(const BehaviorCandidate&) const = default;
};

} // namespace plumora
