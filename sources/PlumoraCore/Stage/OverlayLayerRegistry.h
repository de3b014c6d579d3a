#pragma once

#include "PlumoraCore/Stage/OverlayLayerSlots.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// Where a layer is drawn: as a child of the overlay root, or as a layer of the desktop stage.
enum class OverlayLayerPlace { root, stage };

// What a child of the overlay root needs besides its feature's state to be mounted: nothing more,
// the overlay on screen, the overlay on screen with the companion on the desktop, the companion's
// surfaces (the overlay on screen, no camera capture, review or recording, no screensaver), or
// the companion at the notch (the overlay on screen with the companion off the desktop or on its
// way, or the substitute figure at the notch while browser awareness hides the companion).
enum class OverlayRootCondition {
    none,
    overlayShown,
    overlayShownOnTheDesktop,
    companionSurfacesMountable,
    companionAtTheNotch
};

// What a layer of the stage needs besides its feature's state to be mounted: nothing more, or the
// stage's chrome up (not stood aside for a picture).
enum class OverlayStageCondition { none, chromeShown };

// A card over the companion's head. The stage shows at most one card at a time: of the present
// cards, the one of the highest priority; of equal priorities, the one first in list order.
struct OverlayHeadCard
{
    int priority = 0;
    // The card waits while the head bubble has a line; a card that does not shows beside it.
    bool givesWayToHeadLine = true;
};

// A spring as response (seconds) and damping fraction.
struct OverlayLayerSpring
{
    double response = 0;
    double dampingFraction = 0;

    bool operator==(const OverlayLayerSpring&) const = default;
};

// One overlay layer a feature draws, as the stage or the root stacks it.
struct OverlayLayerRegistration
{
    OverlayLayerPlace place = OverlayLayerPlace::stage;
    // Unique among the layers of its place; the views find the layer's row by it.
    QString name;
    // Its number in its list ("7", "12"); layers of one number stack in the order they were added.
    QString listNumber;
    std::optional<double> zIndex;
    OverlayLayerHits hits = OverlayLayerHits::on;
    // The feature that fills it.
    QString owner;
    // The QML file that draws it, by its address: loaded only while the layer is mounted, so that
    // nothing of the feature loads at launch.
    QString file;
    // What that file is given as its `model`.
    QObject* model = nullptr;
    // A child of the root only: what else mounts it, and whether it fades in and out with the
    // change's spring rather than coming and going at once.
    OverlayRootCondition rootCondition = OverlayRootCondition::none;
    bool fades = false;
    // A layer of the stage only: what else mounts it.
    OverlayStageCondition stageCondition = OverlayStageCondition::none;
    // A layer of the stage only: a card over the head, mounted only while the stage shows it.
    std::optional<OverlayHeadCard> headCard;
    // A child of the root only: its file takes the keys while the overlay window holds the
    // keyboard.
    bool takesKeyboard = false;
    // A child of the root only: while it is mounted it stands in the notch's place, and the notch's
    // own surface gives way to it.
    bool takesTheNotch = false;
    // A child of the root only: it is the notch's own surface, unmounted while a child that takes
    // the notch is mounted.
    bool givesWayInTheNotch = false;
    // A child of the root only: once mounted it stays mounted, and loaded, for as long as the root
    // lives (a window answered from within itself, a look its first use brings in).
    bool staysOnceMounted = false;
    // A child of the root only: while it is mounted it draws as a function of the render time, so
    // the render clock ticks at the display's rate.
    bool drawsAtTheRenderTime = false;
    // A child of the root only: the spring the root's fading children follow when this one comes
    // or goes (the topmost's, of several that change at once); none leaves the change to others.
    std::optional<OverlayLayerSpring> changeSpring;
};

// The overlay layers the features plug in, each mounted while its feature says it is present.
// The stage and the root read their rows from here and never name a feature.
class OverlayLayerRegistry : public QObject
{
    Q_OBJECT

public:
    struct Row
    {
        OverlayLayerRegistration layer;
        bool present = false;
    };

    using QObject::QObject;

    // Adds `layer`, present while `(feature.*present)()` holds; it is read again each time
    // `feature` emits `changed`. The feature outlives this registry's use of it.
    template <typename Feature, typename... Args>
    void add(OverlayLayerRegistration layer, Feature& feature, void (Feature::*changed)(Args...),
             bool (Feature::*present)() const)
    {
        const OverlayLayerPlace place = layer.place;
        const QString name = layer.name;
        addRow(std::move(layer), (feature.*present)());
        connect(&feature, changed, this,
                [this, &feature, place, name, present] { setPresent(place, name, (feature.*present)()); });
    }

    // Adds `layer`, present while `present()` holds, for a presence no getter of the feature
    // answers (a setting's value); it is read again each time `sender` emits `changed`.
    template <typename Sender, typename Signal, typename Present>
    void addWhile(OverlayLayerRegistration layer, const Sender& sender, Signal changed, Present present)
    {
        const OverlayLayerPlace place = layer.place;
        const QString name = layer.name;
        addRow(std::move(layer), present());
        connect(&sender, changed, this, [this, place, name, present] { setPresent(place, name, present()); });
    }

    // Adds `layer`, present for as long as the registry lives: a layer that decides for itself what
    // it draws, and stays mounted for what fades out in it.
    void addAlways(OverlayLayerRegistration layer) { addRow(std::move(layer), true); }

    // The rows of `place`, in list order.
    std::vector<Row> rows(OverlayLayerPlace place) const;
    // The name of the card over the head the stage shows (see OverlayHeadCard), none when no card
    // may show; `headLineShown` says whether the head bubble has a line.
    std::optional<QString> shownHeadCard(bool headLineShown) const;

Q_SIGNALS:
    // A layer was added.
    void rowsChanged();
    // A layer's presence changed.
    void presenceChanged();

private:
    void addRow(OverlayLayerRegistration layer, bool present);
    void setPresent(OverlayLayerPlace place, const QString& name, bool present);

    std::vector<Row> m_rows;
};

namespace OverlayLayerOrder {

// Whether list number `a` comes before `b`: by number, then by the letter after it ("4a" before
// "4b" before "5", "9" before "10").
bool listNumberBefore(const QString& a, const QString& b);

// A layer as its list orders it and its z-index stacks it.
struct Entry
{
    QString name;
    QString listNumber;
    double zIndex = 0;
    bool mounted = false;
};

// The names of the mounted entries in drawing order: by z-index, entries of equal z-index in list
// order (and entries of one list number in the order given).
std::vector<QString> mountedInDrawingOrder(std::vector<Entry> entries);

} // namespace OverlayLayerOrder

} // namespace plumora
