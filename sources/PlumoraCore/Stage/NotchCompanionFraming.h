#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

namespace plumora {

// How the figure moves along its shoulder for one presence state. Windows are seconds after
// the presence transition began.
struct NotchCompanionShoulderPathProfile
{
    // Final horizontal progress (1 is the lane centre).
    double horizontalExtent = 1;
    double horizontalRevealLower = 0;
    double horizontalRevealUpper = 0;
    double riseRevealLower = 0;
    double riseRevealUpper = 0;
    double outsideTravelScale = 1;

    // How long the reveal takes: the later end of the two windows.
    double revealLength() const;

    bool operator==(const NotchCompanionShoulderPathProfile&) const = default;
};

struct NotchCompanionMotionProfile
{
    NotchCompanionShoulderPathProfile peek;
    NotchCompanionShoulderPathProfile speaking;

    // The motion every pack shares.
    static NotchCompanionMotionProfile builtIn();

    bool operator==(const NotchCompanionMotionProfile&) const = default;
};

// A pack's fit in the notch band.
struct NotchCompanionFraming
{
    QSizeF figureSize{168, 188};
    // Points; negative moves up.
    double verticalOffset = 0;
    double peekRevealHeightScale = 1;
    double speakingRevealHeightScale = 1;
    double maskWidthScale = 1;
    double hiddenDropScale = 1;
    NotchCompanionMotionProfile motionProfile = NotchCompanionMotionProfile::builtIn();
    double notchAnimationTimeScale = 0.55;

    static NotchCompanionFraming defaultFraming() { return {}; }

    bool operator==(const NotchCompanionFraming&) const = default;
};

namespace NotchCompanionFramingPolicy {

// The built-in row of a pack id, compared exactly; the default for none or an unknown id.
NotchCompanionFraming framing(const std::optional<QString>& packID);

} // namespace NotchCompanionFramingPolicy

} // namespace plumora
