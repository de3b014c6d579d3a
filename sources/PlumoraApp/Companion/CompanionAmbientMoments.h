#pragma once

#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraCore/Models/CompanionEmotion.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace plumora {

class CompanionReactionPlaybacks;

// A short moment the companion shows on its own: a playback held for a while, a status line
// about it and an optional line for the presence bubble.
struct CompanionSemanticMoment
{
    CompanionAnimationPlayback playback;
    QString status;
    std::optional<QString> message;
    double holdSeconds = 0;

    bool operator==(const CompanionSemanticMoment&) const = default;
};

// The companion's small moments: an ambient reaction to the time of day, the user's context,
// its energy and its mood; a livelier surprise reaction; the gaze toward the pointer; and a
// line for a hop. Computed on demand; the caller shows them. Main thread.
class CompanionAmbientMoments : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    CompanionAmbientMoments(CompanionAnimationServices services, const CompanionReactionPlaybacks& reactions,
                            QObject* parent = nullptr);

    // The intents a non-neutral mood adds to the ambient candidates.
    static std::vector<CompanionReactionIntent> reactionBias(CompanionEmotionMood mood);

    // Every intent that fits now, in the order the rules add them (repeats possible).
    std::vector<CompanionReactionIntent> ambientReactionCandidates() const;
    std::optional<CompanionSemanticMoment> ambientReactionMoment() const;
    std::optional<CompanionSemanticMoment> surpriseReactionMoment() const;
    // A layered look toward the pointer, else a single looping clip; always emote "attend".
    CompanionAnimationPlayback cursorAttentionPlayback(DesktopCursorAttentionPose pose) const;
    std::optional<QString> randomHopPresenceMessage(CompanionContextCategory category) const;

private:
    CompanionSemanticMoment moment(CompanionReactionIntent intent, const QString& statusEnding,
                                   const QStringList& lines, double holdLow, double holdHigh) const;

    CompanionAnimationServices m_services;
    const CompanionReactionPlaybacks& m_reactions;
};

} // namespace plumora
