#pragma once

#include "PlumoraApp/Rendering/SceneValues.h"
#include "PlumoraPlatformKit/Audio/AudioClip.h"

#include <QObject>
#include <QUrl>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace plumora {

class AudioOutput;
class CompanionPack;
class PackSoundBank;
class PlumoraDiagnosticsStore;

// Plays the pack's "event" sound for every user event the desktop companion's animation fires.
//
// The hand-over: after a frame has been drawn, the companion view's next update calls
//     drain(scene.lastFrameEvents, model.selectedPack, scene.lastFrameEventsGeneration)
// The token makes the many updates of one drawn frame play its sounds once. Up to six sounds
// overlap; a seventh stops the oldest. Main thread.
class SpineEventAudioPlayer : public QObject
{
    Q_OBJECT
public:
    static constexpr int maximumOverlappingSounds = 6;

    struct Parts
    {
        AudioOutput& output;
        PackSoundBank& sounds;
        // Where the player's own events go; null: nowhere.
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit SpineEventAudioPlayer(Parts parts, QObject* parent = nullptr);
    ~SpineEventAudioPlayer() override;

    void drain(const std::vector<NativeSpineAnimationEvent>& events, const CompanionPack* pack,
               std::uint64_t frameToken);
    // Stops every sound and forgets the map, its pack and the last token.
    void reset();
    // Stops every sound; the map and the token stay.
    void stopAll();
    // Plays the pack's event sound `eventName` once, as an animation event would (a gag's own
    // cue); false when the pack has no such sound.
    bool playEventSound(const QString& eventName, const CompanionPack* pack);

    // Sounds held (playing, finished but not yet pushed out, or still decoding), oldest first.
    int heldSoundCount() const { return int(m_players.size()); }

private:
    struct HeldSound
    {
        std::uint64_t ticket = 0;
        std::optional<AudioVoiceId> voice; // none while the file is still decoding
    };

    void rebuildMapIfNeeded(const CompanionPack* pack);
    void playFile(const QString& path);
    void stopHeld(const HeldSound& sound);

    AudioOutput& m_output;
    PackSoundBank& m_sounds;
    PlumoraDiagnosticsStore* m_diagnostics;
    std::map<QString, QString> m_resolvedMap; // event name to file
    std::optional<QUrl> m_mappedPackRoot;
    std::vector<HeldSound> m_players;
    std::optional<std::uint64_t> m_lastConsumedToken;
    std::uint64_t m_nextTicket = 1;
};

} // namespace plumora
