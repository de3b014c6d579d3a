#pragma once

#include "PlumoraCore/Stage/WalkablePlatform.h"

#include <QHash>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace plumora {

// The glowing lines drawn over the window tops the figure can stand on while the user drags it:
// where each line lies on the stage (y down), how active it is (the previewed one shines, and
// a change of preview fades over a quarter second), its pulse and its two gliding glints. Pure;
// times are seconds on one time base.
namespace SnapPlatformLineLook {

inline constexpr double fadeSeconds = 0.25;
inline constexpr double activenessMemorySeconds = 30;
inline constexpr double minimumWidth = 12;

struct Line
{
    QString id;
    double leadingX = 0;
    double width = 0;
    double centerY = 0;
    // 0 settled inactive … 1 fully previewed.
    double activeFraction = 0;
    // 0 … 0.25.
    double pulseGain = 0;
    // Where the two glints are, as fractions of the width.
    std::array<double, 2> glintFractions{};
};

// When each platform last became or stopped being the previewed one.
using ActivenessChanges = QHash<QString, double>;

// Records a change of the preview from `previous` to `next` at `now`, and forgets entries older
// than 30 seconds.
void recordPreviewChange(ActivenessChanges& changes, const std::optional<QString>& previous,
                         const std::optional<QString>& next, double now);

// The lines of the window platforms (none for a line 12 points wide or less), each
// where a figure perched there has its feet: on the window's top edge. The frame's own floor
// offset does not move them; it only brings the drawn feet down onto the surface.
std::vector<Line> lines(const std::vector<WalkablePlatform>& platforms,
                        const std::optional<QString>& activeID, const ActivenessChanges& changes, double time,
                        const QSizeF& stageSize, const QSizeF& avatarSize);

// How bright a line is, 0 … 1.
double brightness(double activeFraction, double pulseGain);

} // namespace SnapPlatformLineLook

} // namespace plumora
