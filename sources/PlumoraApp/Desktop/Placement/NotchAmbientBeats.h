#pragma once

#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardFrame.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Stage/NotchStageValues.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

class AppSettingsModel;
class CompanionAnimationParts;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechController;
class NotchPresenceControl;
class PlacementModel;
class RandomSource;
class TalkativenessModel;

// What the notch presence loop performs while the companion sits in the notch: how long it stays
// quiet, the next beat (a peek or a spoken line and how long it holds), the greeting and watch
// lines, and the short retreat from a peek or speaking pose back into the crown.
class NotchAmbientBeats : public QObject
{
    Q_OBJECT

public:
    static constexpr auto fallbackGreeting = "Hi. I'm still up here if you need me.";
    static constexpr auto fallbackWatchLine = "I'll stay up here and keep watch.";
    static constexpr qsizetype greetingCueLength = 28;
    static constexpr qsizetype watchCueLength = 30;

    // All outlive the part.
    struct Parts
    {
        Clock& clock;
        const PlacementModel& placement;
        // The notch presence loop (a relay that answers for it while autonomy is absent).
        NotchPresenceControl& presence;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        RandomSource& random;
        CompanionAnimationParts& animation;
        const TalkativenessModel& talkativeness;
        // A spoken beat needs the pack's voice with voice replies on.
        const CompanionSpeechController& speech;
        const AppSettingsModel& settings;
    };

    explicit NotchAmbientBeats(const Parts& parts, QObject* parent = nullptr);
    ~NotchAmbientBeats() override;

    // A greeting is owed the next time the loop shows the companion in the notch.
    bool notchGreetingPending() const { return m_greetingPending; }
    void setNotchGreetingPending(bool pending) { m_greetingPending = pending; }

    double nextNotchQuietGapDuration();
    // Consumes a pending greeting, whatever beat it chooses.
    NotchAmbientBeat nextNotchAmbientBeat();
    QString randomNotchGreeting();
    QString randomNotchWatchCommentary();

    // The retreat under way at `at`: its pose, shoulder and how far into the pose's reveal the
    // figure still stands; none once it is over or while anything else moves the figure.
    std::optional<NotchAmbientRetreatSnapshot> activeNotchAmbientRetreat(const QDateTime& at) const;
    // Plays the pose just left backwards into the notch, then (with `syncPlayback`) the crown.
    void beginNotchAmbientRetreat(NotchPresenceState from, bool syncPlayback);
    void clearNotchAmbientRetreatState();

    std::optional<NotchPresenceState> notchAmbientRetreatPresenceState() const { return m_retreatPresence; }
    std::optional<NotchShoulder> notchAmbientRetreatShoulder() const { return m_retreatShoulder; }
    std::optional<QDateTime> notchAmbientRetreatStartedAt() const { return m_retreatStartedAt; }

Q_SIGNALS:
    void notchAmbientRetreatChanged();

private:
    // Seconds of the pose's reveal in the selected pack's notch framing; 0 for the crown.
    double revealEnd(NotchPresenceState state) const;
    std::optional<QString> cue(qsizetype length) const;
    bool notchVoiceAvailable() const;
    double unitDraw();

    Clock& m_clock;
    const PlacementModel& m_placement;
    NotchPresenceControl& m_presence;
    CompanionSceneModel& m_scene;
    CompanionPlaybackModel& m_playback;
    RandomSource& m_random;
    CompanionAnimationParts& m_animation;
    const TalkativenessModel& m_talkativeness;
    const CompanionSpeechController& m_speech;
    const AppSettingsModel& m_settings;

    bool m_greetingPending = false;
    std::optional<NotchPresenceState> m_retreatPresence;
    std::optional<NotchShoulder> m_retreatShoulder;
    std::optional<QDateTime> m_retreatStartedAt;
    // Declared last: destroyed first, so a pending completion never sees a dead member.
    SerialTask m_retreatCompletion;
};

} // namespace plumora
