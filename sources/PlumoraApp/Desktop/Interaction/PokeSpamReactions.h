#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace plumora {

class AppStatusModel;
class Clock;
class CompanionSceneModel;
class DesktopInteractionController;
class DesktopResponseController;
class DesktopStageModel;

// How annoyed the clicks have made the companion (0 is calm).
enum class PokeSpamTier { nervous = 1, warning = 2, angry = 3, flee = 4 };

// What the poke counter and its reactions use; all outlive them. The interaction controller's
// tap parts (responses, locomotion, clips) are read through `owner` at each use.
struct PokeSpamParts
{
    DesktopInteractionController& owner;
    Clock& clock;
    DesktopStageModel& stage;
    CompanionSceneModel& scene;
    AppStatusModel& status;
};

// What a poke makes the companion do: a nervous laugh, walking off a little, anger, running to
// the far edge, a comment from a seated companion and getting up. Each returns how long it lasts;
// a walk-away or run-off is finished by the one travel task this part owns, which a new reaction
// or a companion swap cancels. Main thread.
class PokeSpamReactions : public QObject
{
    Q_OBJECT

public:
    explicit PokeSpamReactions(const PokeSpamParts& parts, QObject* parent = nullptr);
    ~PokeSpamReactions() override;

    double fireNervousLaugh(const std::optional<QString>& line);
    double fireAngry(const std::optional<QString>& line);
    double fireFlee(const std::optional<QString>& line);
    double beginRetreat(DesktopTravelPace pace, bool toEdge, PokeSpamTier tier,
                        const std::optional<QString>& line, bool speakLine);
    double fireSeatedComment(const std::optional<QString>& line);
    double fireGetUp(const std::optional<QString>& line, const QString& status);

    // A walk-away or run-off is under way.
    bool travelTaskActive() const { return m_travelTask.has_value(); }
    void cancelTravelTask();

    // The status line of a tier: the companion's name and the tier's ending.
    QString status(PokeSpamTier tier) const;

private:
    DesktopResponseController& responses() const;
    void startTravelTask(double delaySeconds, std::function<void()> then);
    CompanionAnimationPlayback oneShotPlayback(const std::optional<QString>& name) const;
    std::optional<CompanionAnimationPlayback> nervousCompositePlayback() const;
    std::optional<QString> angryClipName() const;
    bool sceneHas(const QString& name) const;

    PokeSpamParts m_parts;
    std::optional<TaskHandle> m_travelTask;
};

} // namespace plumora
