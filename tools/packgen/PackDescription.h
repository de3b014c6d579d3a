#pragma once

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/Json.h"

#include <QColor>
#include <QString>

#include <string>
#include <vector>

namespace plumora::packgen {

// Raised for any description that cannot produce a pack; the message names the file and the
// member path so a pack author can fix it without reading the generator.
class DescriptionError : public PlumoraError
{
public:
    using PlumoraError::PlumoraError;
};

enum class AnimationProfile { full, compact };
PLUMORA_JSON_TEXT_ENUM(AnimationProfile, {AnimationProfile::full, "full"},
                       {AnimationProfile::compact, "compact"})
// Which accessories a pack with accessories carries: the party hat and knit scarf, or the
// collection's top hat, scarf and lotus flower (collected piece by piece in the app), or the
// capybara pair's striped scarf, sunglasses and banana hat (collected the same way).
enum class AccessorySet { party, collection, capybara };
PLUMORA_JSON_TEXT_ENUM(AccessorySet, {AccessorySet::party, "party"}, {AccessorySet::collection, "collection"},
                       {AccessorySet::capybara, "capybara"})
// Besides the ears proper: `wide` is a broad, flat cup with a big pale inside, `tuft` a
// feathery crest of three plumes, `quills` a fan of spines.
enum class EarStyle { round, pointy, bunny, wide, tuft, quills };
PLUMORA_JSON_TEXT_ENUM(EarStyle, {EarStyle::round, "round"}, {EarStyle::pointy, "pointy"},
                       {EarStyle::bunny, "bunny"}, {EarStyle::wide, "wide"}, {EarStyle::tuft, "tuft"},
                       {EarStyle::quills, "quills"})

struct Palette
{
    QColor body;
    QColor belly;
    QColor outline;
    QColor cheek;
    QColor eye;
    QColor inner;  // inside of ears and mouth
    QColor accent; // effects: hearts, sparkles
};

struct SpeechDescription
{
    QString tone;
    std::vector<std::string> greetings;
    std::vector<std::string> jokes;
    std::vector<std::string> bannedPhrases;
    std::string style;
    int minWords = 0;
    int maxWords = 0;
    bool repeatsWordsWhenExcited = false;
};

struct VoiceDescription
{
    bool replyEnabled = false;
    std::string provider;
    std::string voiceID;
};

// Lines the pack ships as one recording in its "resources" folder, spoken by the generator, each
// from its second into the recording (or right after the line before, when that runs longer).
struct RecordingDescription
{
    struct Line
    {
        double at = 0;
        std::string text;
    };
    std::string file; // "preauth-wake-greeting.mp3"
    std::vector<Line> lines;
};

struct PackDescription
{
    std::string id;
    std::string displayName;
    std::string version;
    std::string previewSymbolName;
    std::vector<std::string> placements;
    AnimationProfile profile = AnimationProfile::full;
    EarStyle ears = EarStyle::round;
    Palette palette;
    double textureScale = 2.0; // texture pixels per skeleton unit
    int pageSize = 1024;       // square atlas page edge in pixels
    int previewSize = 384;
    bool accessories = false;
    // A compact pack that still carries the emoji and gift clips (the friends' overlays' tests).
    bool socialClips = false;
    // The meme family's scuba clips, which replace the whole doomscroll swarm's cast (a test pack).
    bool swarmScuba = false;
    AccessorySet accessorySet = AccessorySet::party;
    // The family whose authored desktop activities the pack carries; empty for none.
    std::string activityFamily;
    SpeechDescription speech;
    VoiceDescription voice;
    std::vector<std::string> idleHints;
    std::vector<std::string> pettingHints;
    std::vector<std::string> proactiveHints;
    std::vector<RecordingDescription> recordings;

    // Clip names carry the pack id as their prefix ("mochi_idle_A_loop").
    std::string clipPrefix() const;
    std::string clip(const std::string& bare) const { return clipPrefix() + bare; }
    // A family's authored clips carry the family's name, which a pack of the family with an id of
    // its own ("dizo" of the zuva family) plays as they are named ("zuva_reading_A_phase1"). The
    // PebblePals members' tables name theirs with each member's own id.
    std::string familyClip(const std::string& bare) const
    {
        return activityFamily.empty() || activityFamily == "pebblepals" ? clip(bare)
                                                                        : activityFamily + "_" + bare;
    }
};

// Parses description JSON text; `sourceName` is used in error messages only.
PackDescription parseDescription(const std::string& text, const std::string& sourceName);
PackDescription loadDescription(const QString& path);

} // namespace plumora::packgen
