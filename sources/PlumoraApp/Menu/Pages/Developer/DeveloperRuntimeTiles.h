#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace plumora {

// What a tile of the runtime card sets off. Each owner decides, acts and reports a refusal in
// the status line; the tile adds no guard of its own.
enum class DeveloperRuntimeAction {
    onboardingRestart,
    onboardingRedoSignOut,
    surpriseOrReact,
    fakeUpdate,
    autoperch,
    stretch,
    water,
    turn,
    vacuum,
    swarm,
    brainrot,
    call,
    peek,
    glitch,
    siren,
    jobChase,
    sixSeven,
};

struct DeveloperRuntimeTileRow
{
    DeveloperRuntimeAction action;
    const char* icon;
    const char* label;
    const char* caption;
    // The automation identifier; empty for the reaction tile, whose face changes with the audit.
    const char* identifier;
};

// The runtime card's tiles, in the grid's order; the first one's caption is the onboarding's
// status. No tile opens the token shop: this program has no shop page to open.
inline constexpr std::array<DeveloperRuntimeTileRow, 17> developerRuntimeTiles = {{
    {DeveloperRuntimeAction::onboardingRestart, "arrow.counterclockwise.circle", "Onboarding", "",
     "dev.onboarding.restart"},
    {DeveloperRuntimeAction::onboardingRedoSignOut, "person.crop.circle.badge.xmark", "Redo Onboarding",
     "Reset flag + sign out", "dev.onboarding.redoSignOut"},
    {DeveloperRuntimeAction::surpriseOrReact, "sparkles", "A Surprise", "Trigger a fun reaction", ""},
    {DeveloperRuntimeAction::fakeUpdate, "arrow.triangle.2.circlepath.circle", "Fake Update",
     "Show the Home 'restart to update' banner", "dev.update.fake"},
    {DeveloperRuntimeAction::autoperch, "arrow.up.to.line.circle", "Autoperch", "Jump up onto a window edge",
     "dev.perch.trigger"},
    {DeveloperRuntimeAction::stretch, "figure.cooldown", "Stretch", "Trigger the stretch reminder now",
     "dev.stretch.trigger"},
    {DeveloperRuntimeAction::water, "drop.fill", "Water", "Trigger the water break nudge now",
     "dev.water.trigger"},
    {DeveloperRuntimeAction::turn, "arrow.left.arrow.right.circle", "Turn", "Flip facing to polish the turn",
     "dev.turn.trigger"},
    {DeveloperRuntimeAction::vacuum, "wind.circle", "Vacuum", "Suck the frontmost window into the mouth",
     "dev.vacuum.trigger"},
    {DeveloperRuntimeAction::swarm, "person.3.sequence", "Swarm",
     "Backflip a swarm of clones onto the desktop", "dev.swarm.trigger"},
    {DeveloperRuntimeAction::brainrot, "music.note", "Brainrot",
     "Start the brainrot dance (and track if shipped)", "dev.brainrot.trigger"},
    {DeveloperRuntimeAction::call, "phone.circle", "Call", "Answer a ringing call (skips the edge gate)",
     "dev.call.trigger"},
    {DeveloperRuntimeAction::peek, "eye.circle", "Giant Peek", "Peek in giant from the screen edges",
     "dev.peek.trigger"},
    {DeveloperRuntimeAction::glitch, "sparkle.magnifyingglass", "Glitch", "Explode, vanish, and walk back in",
     "dev.glitch.trigger"},
    {DeveloperRuntimeAction::siren, "light.beacon.max", "Siren", "Play the siren special-event bit",
     "dev.siren.trigger"},
    {DeveloperRuntimeAction::jobChase, "figure.run.circle", "Job Chase",
     "Chase Doru off-screen (needs job_chase_form.png)", "dev.jobChase.trigger"},
    {DeveloperRuntimeAction::sixSeven, "6.circle", "6-7", "Play the doru_67_A bit", "dev.sixSeven.trigger"},
}};

// One tile as the card shows it.
struct DeveloperRuntimeTile
{
    Q_GADGET
    QML_VALUE_TYPE(developerRuntimeTile)
    // The symbol's name.
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString caption MEMBER caption CONSTANT)
    // The automation identifier, or empty.
    Q_PROPERTY(QString identifier MEMBER identifier CONSTANT)
    // The tile's place in the table, handed back when it is pressed.
    Q_PROPERTY(int index MEMBER index CONSTANT)

public:
    QString icon;
    QString label;
    QString caption;
    QString identifier;
    int index = 0;

    bool operator==(const DeveloperRuntimeTile&) const = default;
};

// The tile of row `index` as it shows with the reaction audit on or off: the reaction tile
// cycles the catalog's reactions in the audit and plays a surprise outside it.
DeveloperRuntimeTile developerRuntimeTile(int index, bool reactionAudit);

} // namespace plumora
