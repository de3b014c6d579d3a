#pragma once

#include "PlumoraApp/Nook/PlumoraCompanionNookCustomizationState.h"
#include "PlumoraApp/Nook/PlumoraNookScene.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace plumora {

// How the room is zoomed while the nook is partly collapsed; the neutral framing changes nothing.
struct NookSceneFraming
{
    // Scale of couch-framed art and the zoom of couch-framed slot positions about the couch.
    double couchScaleBoost = 1;
    // Vertical offsets in points, positive downwards.
    double couchLift = 0;
    double windowScaleBoost = 1;
    double windowLift = 0;
    // Horizontal push of outward-fanning art, as a fraction of the surface width.
    double decorOutwardShift = 0;
};

// One piece of art's framing: its scale about its centre and its offset.
struct NookArtFraming
{
    double scale = 1;
    double lift = 0;
    double horizontalShift = 0;
};

// One thing the room draws, in points on the surface.
struct NookSceneLayer
{
    enum class Role { background, gradient, decoration, furniture, companion, slotTarget };

    Role role = Role::background;
    // The decoration's or slot's id; empty for the background and the companion.
    QString id;
    PlumoraNookResource image;
    double zIndex = 0;
    // The frame, centred here before the offset; the art is fitted into it keeping its aspect.
    QPointF center;
    QSizeF size;
    QPointF offset;
    // Visual scale about the frame's centre; it does not move the frame.
    double scale = 1;
    // The second copy of a slot's art or target at its mirror anchor.
    bool mirror = false;
    // Slot targets: whether a click takes, whether the marker shows, its title and looks.
    bool enabled = false;
    bool showsMarker = false;
    QString title;
    double fillOpacity = 0;
    double lineOpacity = 0;

    bool operator==(const NookSceneLayer&) const = default;
};

// The natural size of a picture; none when it cannot be loaded.
using NookImageSizes = std::function<std::optional<QSizeF>(const PlumoraNookResource&)>;

// What the room is drawn from.
struct NookSceneLayoutInput
{
    const PlumoraNookScene& scene;
    const PlumoraCompanionNookCustomizationState& state;
    QSizeF surface;
    NookSceneFraming framing;
    bool isEditing = false;
    std::optional<QString> selectedFurnitureItemID;
    // The slot a furniture drag points at.
    std::optional<QString> dropTargetedSlotID;
};

// The layers of one room, in drawing order: the background (or its gradient), the fixed
// decorations, the furniture of the active slots with their mirror copies, the companion and, in
// editing mode, the slot targets. Pure: every value comes from the input and the picture sizes.
namespace NookSceneLayout {

// Surface points per unit of the background's natural size, for scenes drawn at authored scale.
std::optional<double> canvasScale(const PlumoraNookScene& scene, QSizeF surface, const NookImageSizes& sizes);
// The couch decoration's centre in points; none without a couch zoom or a couch.
std::optional<QPointF> couchAnchor(const PlumoraNookScene& scene, const NookSceneFraming& framing,
                                   QSizeF surface);
NookArtFraming artFraming(const QString& id, bool tracksCouch, bool tracksWindow, bool fansOutward,
                          const NookSceneFraming& framing, double surfaceWidth);
// Whether a click on the slot's target does something: the selected item fits, or it holds an
// item it may give up.
bool isSlotInteractive(const PlumoraNookSlot& slot, const NookSceneLayoutInput& input);

// Sorted for drawing: by z-index, and among equal z-indices in the order listed above.
std::vector<NookSceneLayer> layers(const NookSceneLayoutInput& input, const NookImageSizes& sizes);

} // namespace NookSceneLayout

} // namespace plumora
