#pragma once

#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraApp/Companion/DesktopSemanticMoment.h"
#include "PlumoraCore/Models/CompanionEmotion.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace plumora {

class CompanionReactionPlaybacks;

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
    std::optional<DesktopSemanticMoment> ambientReactionMoment() const;
    std::optional<DesktopSemanticMoment> surpriseReactionMoment() const;
    // A layered look toward the pointer, else a single looping clip; always emote "attend".
    CompanionAnimationPlayback cursorAttentionPlayback(DesktopCursorAttentionPose pose) const;
    std::optional<QString> randomHopPresenceMessage(CompanionContextCategory category) const;

private:
    DesktopSemanticMoment moment(CompanionReactionIntent intent, const QString& statusEnding,
                                 const QStringList& lines, double holdLow, double holdHigh) const;

    CompanionAnimationServices m_services;
    const CompanionReactionPlaybacks& m_reactions;
};

} // namespace plumora
