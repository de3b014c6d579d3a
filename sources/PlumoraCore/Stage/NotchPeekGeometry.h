#pragma once

#include "PlumoraCore/Stage/NotchCompanionFraming.h"
#include "PlumoraCore/Stage/NotchStageValues.h"

#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// How much of the notch figure shows and where it stands inside the band.
struct NotchPeekGeometry
{
    double maskWidth = 0;
    double visibleHeight = 0;
    double featherHeight = 0;
    // Vertical shift of the figure: at its base offset when risen, pushed down out of the
    // opening when not.
    double verticalOffset = 0;
    // -1 mirrors the figure (left shoulder).
    double mirrorX = 1;

    struct Input
    {
        NotchPresenceState peekState = NotchPresenceState::crown;
        // Asleep wins over the presence state.
        bool isSleeping = false;
        NotchCompanionFraming framing;
        double laneWidth = 0;
        double chromeHeight = 0;
        NotchShoulderMotion shoulderMotion;
        std::optional<QString> animationName;
        double nappingRevealVisibleHeightFraction = 0;
        double nappingRevealMaskWidthFraction = 0;
    };

    static NotchPeekGeometry resolve(const Input& input);
    // The second phase of a napping clip opens the window wider.
    static bool isNappingLoop(const std::optional<QString>& animationName);

    bool operator==(const NotchPeekGeometry&) const = default;
};

// One line under the notch: an earlier one (archived) or the current one.
struct NotchConversationCaptionEntry
{
    QString text;
    NotchShoulder shoulder = NotchShoulder::left;
    bool isArchived = false;

    bool operator==(const NotchConversationCaptionEntry&) const = default;
};

namespace NotchConversationCaptionPolicy {
// At most two lines, older first: the newest archived bubble still active at `now`, then the
// current message when it is not blank.
std::vector<NotchConversationCaptionEntry>
messages(const std::vector<NotchConversationBubble>& archivedBubbles,
         const std::optional<QString>& currentMessage, NotchShoulder currentShoulder, const QDateTime& now);
} // namespace NotchConversationCaptionPolicy

} // namespace plumora
