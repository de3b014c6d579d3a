#pragma once

#include "PlumoraCore/Models/CompanionPlacementTransition.h"
#include "PlumoraCore/Stage/NotchCompanionFraming.h"
#include "PlumoraCore/Stage/NotchStageValues.h"

#include <QDateTime>

#include <optional>

namespace plumora {

// The substitute figure's notch fit while browser awareness hides the companion: the first
// PebblePals pack's framing raised by 24 points, bound to these values whatever that pack is.
const NotchCompanionFraming& browserAwarenessMonkeyFraming();

// The substitute figure's timed walk out of one notch shoulder and back: it shows from
// `visibleStartedAt`, and retreats from `retreatStartedAt`, always from the fully revealed pose.
struct BrowserAwarenessSuppressionTrackState
{
    QDateTime visibleStartedAt;
    std::optional<QDateTime> retreatStartedAt;
    NotchShoulder shoulder = NotchShoulder::left;

    // The figure's motion at `at`; none once the retreat is over.
    std::optional<NotchShoulderMotion> motion(const QDateTime& at) const;
    // The transition that styles the chrome: toward the notch from the visible start over
    // `arrivalSeconds` while showing, away from it over the reveal length while retreating.
    CompanionPlacementTransition placementTransition() const;

    // The reveal length of the peek path: how long a retreat takes.
    static double retreatSeconds();
    static constexpr double arrivalSeconds = 0.86;

    bool operator==(const BrowserAwarenessSuppressionTrackState&) const = default;
};

} // namespace plumora
