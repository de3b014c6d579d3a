#pragma once

#include "PlumoraApp/Companion/CompanionAmbientMoments.h"
#include "PlumoraApp/Companion/CompanionAnimationRelays.h"
#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionDanceOnRequest.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionLandingReactions.h"
#include "PlumoraApp/Companion/CompanionMixedOverlayBeats.h"
#include "PlumoraApp/Companion/CompanionNotchActivities.h"
#include "PlumoraApp/Companion/CompanionReactionPerformance.h"
#include "PlumoraApp/Companion/CompanionReactionPlaybacks.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class DesktopChatModel;
class PlumoraDiagnosticsStore;

// The companion's animation parts built together over the neighbours they share: reactions and
// landings, moments and the gaze, the notch routine, the desktop activity queries, the mixed and
// conversation beats, the dance, and the without-animation scope. Each neighbour is built by a
// composition above this one, which joins its relay here for the neighbour's lifetime. Main
// thread.
class CompanionAnimationParts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_PROPERTY(plumora::CompanionReactionPlaybacks* reactions READ reactions CONSTANT)
    Q_PROPERTY(plumora::CompanionLandingReactions* landings READ landings CONSTANT)
    Q_PROPERTY(plumora::CompanionAmbientMoments* moments READ moments CONSTANT)
    Q_PROPERTY(plumora::CompanionNotchActivities* notch READ notch CONSTANT)
    Q_PROPERTY(plumora::CompanionDesktopActivityQueries* activities READ activities CONSTANT)
    Q_PROPERTY(plumora::CompanionMixedOverlayBeats* mixedBeats READ mixedBeats CONSTANT)
    Q_PROPERTY(plumora::CompanionConversationBeats* conversation READ conversation CONSTANT)
    Q_PROPERTY(plumora::CompanionDanceOnRequest* dance READ dance CONSTANT)
    // The scope views honour to apply model changes without animation.
    Q_PROPERTY(plumora::CompanionViewTransaction* viewTransaction READ viewTransaction CONSTANT)

public:
    // `diagnostics` may be null; everything given outlives the parts.
    struct Parts
    {
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        CompanionAnimationResolution& resolution;
        DesktopChatModel& chat;
        Clock& clock;
        RandomSource& random;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit CompanionAnimationParts(Parts parts, QObject* parent = nullptr);

    // What every part here works with, for parts elsewhere that drive the same figure.
    const CompanionAnimationServices& services() const { return m_services; }
    // The relays the neighbours' compositions join.
    CompanionAnimationNeighbours& neighbours() { return m_neighbours; }

    CompanionReactionPlaybacks* reactions() { return &m_reactions; }
    CompanionLandingReactions* landings() { return &m_landings; }
    CompanionAmbientMoments* moments() { return &m_moments; }
    CompanionNotchActivities* notch() { return &m_notch; }
    CompanionDesktopActivityQueries* activities() { return &m_activities; }
    CompanionMixedOverlayBeats* mixedBeats() { return &m_mixedBeats; }
    CompanionConversationBeats* conversation() { return &m_conversation; }
    CompanionDanceOnRequest* dance() { return &m_dance; }
    // The reactions the chat model asks the figure to act out.
    CompanionReactionPerformance& performance() { return m_performance; }
    CompanionViewTransaction* viewTransaction() { return &m_viewTransaction; }

private:
    CompanionAnimationNeighbours m_neighbours;
    CompanionAnimationServices m_services;
    CompanionReactionPlaybacks m_reactions;
    CompanionLandingReactions m_landings;
    CompanionAmbientMoments m_moments;
    CompanionNotchActivities m_notch;
    CompanionDesktopActivityQueries m_activities;
    CompanionMixedOverlayBeats m_mixedBeats;
    CompanionConversationBeats m_conversation;
    CompanionDanceOnRequest m_dance;
    CompanionReactionPerformance m_performance;
    CompanionViewTransaction m_viewTransaction;
};

} // namespace plumora
