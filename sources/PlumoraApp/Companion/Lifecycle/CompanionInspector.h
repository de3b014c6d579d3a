#pragma once

#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"
#include "PlumoraCore/Models/CompanionEmotion.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AccountModel;
class AppStatusModel;
class CompanionPlaybackModel;
class CompanionPresenceMoments;
class CompanionReactionPlaybacks;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopResponseController;
class DesktopSettling;
class DesktopStageModel;
class MenuRoutingModel;
class PlacementModel;
class RandomSource;

// The developer's checks of a pack on the live desktop figure: play an animation, a reaction or
// an emotion, go back to normal, and step through every reaction in the reaction audit. Main
// thread.
class CompanionInspector : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        const CompanionReactionPlaybacks& reactions;
        DesktopStageModel& stage;
        PlacementModel& placement;
        DesktopResponseController& responses;
        CompanionPresenceMoments& moments;
        MenuRoutingModel& menu;
        AppStatusModel& status;
        // The sign-in sheet a locked user is sent to.
        AccountModel& account;
        // The companion's name for the current user.
        const DesktopChatModel& chat;
        // Holds the figure for a look and restores its idle pose after.
        DesktopSettling& settling;
    };

    static constexpr double loopingHoldSeconds = 300;
    static constexpr double singleHoldSeconds = 8;

    // Every part outlives the inspector.
    explicit CompanionInspector(const Parts& parts, QObject* parent = nullptr);
    ~CompanionInspector() override;

    // The label the audit and the reaction chips show for an intent ("feeling loved").
    static QString reactionAuditSemanticLabel(CompanionReactionIntent intent);

    Q_INVOKABLE void inspectorPlayAnimation(const QString& animationName, bool loops);
    void inspectorTriggerReaction(CompanionReactionIntent intent);
    // The intent by its raw value ("affection"); an unknown one does nothing.
    Q_INVOKABLE void inspectorTriggerReaction(const QString& intent);
    void inspectorSetEmotion(CompanionEmotionMood mood, double intensity);
    // The mood by its raw value ("happy"); an unknown one does nothing.
    Q_INVOKABLE void inspectorSetEmotion(const QString& mood, double intensity);
    Q_INVOKABLE void inspectorRestoreNormalMode();
    // In the reaction audit the next reaction of the catalog, else a proactive moment.
    Q_INVOKABLE void cycleNextReaction();

private:
    struct Reaction;
    Reaction reaction(CompanionReactionIntent intent) const;
    QString companionName() const;

    Parts m_parts;
};

} // namespace plumora
