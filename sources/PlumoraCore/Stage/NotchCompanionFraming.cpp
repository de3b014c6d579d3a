#include "PlumoraCore/Stage/NotchCompanionFraming.h"

#include <algorithm>
#include <iterator>

namespace plumora {

double NotchCompanionShoulderPathProfile::revealLength() const
{
    return std::max(horizontalRevealUpper, riseRevealUpper);
}

NotchCompanionMotionProfile NotchCompanionMotionProfile::builtIn()
{
    return {NotchCompanionShoulderPathProfile{0.9, 0.18, 1.72, 0.58, 2.18, 1.0},
            NotchCompanionShoulderPathProfile{1.0, 0.12, 1.54, 0.42, 1.92, 1.0}};
}

namespace NotchCompanionFramingPolicy {

namespace {

struct NotchFramingRow
{
    // One or two ids; an unused slot is null.
    const char* packIDs[2];
    QSizeF figureSize;
    double verticalOffset;
    double peek;
    double speaking;
    double mask;
    double drop;
};

// The family packs are keyed by the ids of the packs we ship.
const NotchFramingRow kNotchFramingRows[] = {
    {{"sample-cat"}, {170, 190}, -6, 1.03, 1.06, 0.98, 1.0},
    {{"bunny"}, {164, 198}, -12, 1.12, 1.16, 0.92, 1.03},
    {{"mopwell"}, {176, 190}, -2, 1.03, 1.07, 1.04, 0.96},
    {{"waddlo_penguin", "waddlo_zubbo"}, {182, 194}, -7, 1.09, 1.14, 1.04, 0.95},
    {{"shiba", "tabby_cat"}, {170, 190}, -6, 1.04, 1.08, 0.98, 1.0},
    {{"fennick"}, {176, 194}, -8, 1.05, 1.09, 0.98, 0.98},
    {{"wuzzle"}, {166, 198}, -12, 1.14, 1.18, 0.92, 1.03},
    {{"drimble"}, {166, 190}, -22, 1.12, 1.18, 0.96, 1.0},
    {{"hoppa_loppa", "zorbel"}, {170, 194}, -8, 1.08, 1.12, 0.98, 1.0},
    {{"pellow"}, {170, 194}, -9, 1.08, 1.12, 0.98, 1.0},
    {{"jix"}, {170, 194}, -8, 1.08, 1.12, 0.99, 1.0},
};

} // namespace

NotchCompanionFraming framing(const std::optional<QString>& packID)
{
    NotchCompanionFraming result;
    if (!packID)
        return result;
    for (const NotchFramingRow& row : kNotchFramingRows) {
        const bool matches = std::any_of(std::begin(row.packIDs), std::end(row.packIDs),
                                         [&](const char* id) { return id && *packID == QLatin1String(id); });
        if (!matches)
            continue;
        result.figureSize = row.figureSize;
        result.verticalOffset = row.verticalOffset;
        result.peekRevealHeightScale = row.peek;
        result.speakingRevealHeightScale = row.speaking;
        result.maskWidthScale = row.mask;
        result.hiddenDropScale = row.drop;
        return result;
    }
    return result;
}

} // namespace NotchCompanionFramingPolicy

} // namespace plumora
