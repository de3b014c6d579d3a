#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

namespace plumora {

// Where a visiting companion stands on the stage and how big it is, with its ground shadow and
// the bottom line of the screen's panel. Vertical positions are stage y, down from the top.
struct CourierFigurePlacement
{
    // A companion walking the stage floor, one standing at the bottom panel, the user's own
    // companion receiving a gift, and one peeking up from under the panel.
    enum class Role { courier, stationaryDock, receiver, dockUndersidePeek };

    // The developer's tuning of the courier's walk line and size (0 and 1 untuned).
    struct Tuning
    {
        double lineDropAdjustment = 0;
        double scaleMultiplier = 1;
    };

    std::optional<QString> packID;
    double figureScale = 1;
    QSizeF figureSize;
    double figureOriginY = 0;
    QSizeF shadowSize;
    double shadowCenterY = 0;
    double dockLineY = 0;

    bool operator==(const CourierFigurePlacement&) const = default;

    // `baseSize` is the pack's size on the desktop at the current desktop scale; `dockThickness`
    // the bottom panel's share of the stage (0 when none counts); `groundMargin` the empty band
    // below the drawn figure, which moves only a scaled figure.
    static CourierFigurePlacement place(const std::optional<QString>& packID, QSizeF baseSize,
                                        QSizeF stageSize, Role role, double groundMargin,
                                        double dockThickness, const Tuning& tuning);
};

} // namespace plumora
