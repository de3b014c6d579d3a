#pragma once

#include "PlumoraApp/Desktop/Placement/PlacementPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The notch presence loop as the placement holds it from its construction on. Autonomy, which
// runs the loop, is built over the placement: the placement's composition makes the relay first
// and hands it in, and autonomy's composition joins the loop for its lifetime (Joined). Until it
// joins, and after it leaves, each question gets the answer PlacementPorts.h writes beside it and
// each step is skipped; the placement asks joined() where it must act otherwise. Main thread.
class NotchPresenceControlRelay final : public NotchPresenceControl, public JoinedRelay<NotchPresenceControl>
{
public:
    NotchPresenceState notchPresenceState() const override;
    NotchShoulder notchInteractionShoulder() const override;
    QDateTime notchPresenceTransitionStartedAt() const override;
    std::optional<QString> notchPresenceMessage() const override;
    void setNotchPresence(NotchPresenceState state, bool syncPlayback) override;
    void startNotchPresenceLoop() override;
    std::optional<QString> contextCue(const ContextSnapshot& context) const override;
    CompanionContextCategory currentContextCategory() const override;
    std::pair<double, double> notchQuietGapRange(CompanionTalkativenessLevel level,
                                                 CompanionContextCategory category) const override;
    std::optional<QString> resolvedAmbientCommentary(const std::optional<QString>& line,
                                                     NotchCommentaryKind kind) override;
    bool shouldSpeakAmbientCommentary(const std::optional<QString>& line,
                                      NotchCommentaryKind kind) const override;
    bool canStartAmbientNotchSpeech(const std::optional<QString>& line) const override;
};

} // namespace plumora
