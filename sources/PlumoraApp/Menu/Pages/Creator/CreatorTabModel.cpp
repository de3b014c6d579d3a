#include "PlumoraApp/Menu/Pages/Creator/CreatorTabModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionInspector.h"
#include "PlumoraApp/Creator/CreatorParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Menu/Pages/Creator/CreatorCardTexts.h"
#include "PlumoraApp/Menu/Pages/Creator/CreatorQueueModel.h"
#include "PlumoraCompanionKit/Semantics/CompanionInspectorAnimationLabelFormatter.h"

#include <optional>

namespace plumora {
namespace {

std::optional<CreatorMoveStyle> moveStyleFromRawValue(const QString& raw)
{
    for (const CreatorMoveStyle style : CreatorStudioValues::allMoveStyles())
        if (CreatorStudioValues::rawValue(style) == raw)
            return style;
    return std::nullopt;
}

} // namespace

CreatorTabModel::CreatorTabModel(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    DesktopCreatorRun* run = &m_parts.autonomy.creatorRun();
    connect(run, &DesktopCreatorRun::creatorTriggerDelaySecondsChanged, this, &CreatorTabModel::delayChanged);
    connect(run, &DesktopCreatorRun::creatorTriggerCountdownIsActiveChanged, this,
            &CreatorTabModel::delayChanged);
    connect(run, &DesktopCreatorRun::creatorActivityFamilyIDChanged, this, &CreatorTabModel::activityChanged);
    connect(run, &DesktopCreatorRun::creatorQueueIsPlayingChanged, this,
            &CreatorTabModel::queuePlayingChanged);
    connect(&m_parts.scene, &CompanionSceneModel::selectedPackChanged, this,
            &CreatorTabModel::choicesChanged);
    connect(&m_parts.scene, &CompanionSceneModel::companionSceneChanged, this,
            &CreatorTabModel::choicesChanged);
}

double CreatorTabModel::delaySeconds() const
{
    return m_parts.autonomy.creatorRun().creatorTriggerDelaySeconds();
}

void CreatorTabModel::setDelaySeconds(double seconds)
{
    const double whole = CreatorCardTexts::roundedDelay(seconds);
    m_parts.autonomy.creatorRun().setCreatorTriggerDelaySeconds(whole);
    if (whole <= 0)
        m_parts.creator.trigger->creatorCancelPendingDelayedTrigger();
}

QString CreatorTabModel::delayLabel() const
{
    return CreatorCardTexts::delayLabel(delaySeconds());
}

QString CreatorTabModel::delayText() const
{
    return countdownActive() ? QString::fromUtf8(CreatorCardTexts::countingDownLabel) : delayLabel();
}

bool CreatorTabModel::countdownActive() const
{
    return m_parts.autonomy.creatorRun().creatorTriggerCountdownIsActive();
}

QString CreatorTabModel::companionName() const
{
    return m_parts.creator.choices->companionName();
}

QList<CreatorChoiceRow> CreatorTabModel::animationChoices() const
{
    const CreatorStudioChoices& choices = *m_parts.creator.choices;
    const std::optional<QString> packID = choices.selectedPackID();
    QList<CreatorChoiceRow> rows;
    for (const QString& name : choices.creatorAnimationChoices())
        rows.append({name, CompanionInspectorAnimationLabelFormatter::displayLabel(name, packID)});
    return rows;
}

QList<CreatorChoiceRow> CreatorTabModel::eventChoices() const
{
    QList<CreatorChoiceRow> rows;
    for (const CreatorEventChoice& choice : m_parts.creator.choices->creatorEventChoices())
        rows.append({choice.id, choice.title});
    return rows;
}

QList<CreatorChoiceRow> CreatorTabModel::queueEventChoices() const
{
    QList<CreatorChoiceRow> rows;
    for (const CreatorEventChoice& choice : m_parts.creator.choices->creatorQueueEventChoices())
        rows.append({choice.id, choice.title});
    return rows;
}

QList<CreatorChoiceRow> CreatorTabModel::activityChoices() const
{
    QList<CreatorChoiceRow> rows;
    for (const auto& descriptor : m_parts.creator.choices->creatorActivityChoices())
        rows.append({descriptor.familyID, CreatorStudioValues::activityDisplayLabel(descriptor.familyID)});
    return rows;
}

QList<CreatorChoiceRow> CreatorTabModel::windowChoices() const
{
    QList<CreatorChoiceRow> rows;
    for (const CreatorMoveTargetChoice& choice : m_parts.creator.choices->creatorMoveWindowChoices())
        rows.append({choice.id, choice.title});
    return rows;
}

QString CreatorTabModel::runningActivityText() const
{
    const std::optional<QString>& familyID = m_parts.autonomy.creatorRun().creatorActivityFamilyID();
    if (!familyID)
        return {};
    return QStringLiteral("Running: ") + CreatorStudioValues::activityDisplayLabel(*familyID);
}

bool CreatorTabModel::queuePlaying() const
{
    return m_parts.autonomy.creatorRun().creatorQueueIsPlaying();
}

void CreatorTabModel::refreshChoices()
{
    Q_EMIT choicesChanged();
}

void CreatorTabModel::playAnimation(const QString& name)
{
    if (name.isEmpty())
        return;
    CompanionInspector* inspector = &m_parts.inspector;
    m_parts.creator.trigger->creatorPerform(
        [inspector, name] { inspector->inspectorPlayAnimation(name, false); });
}

void CreatorTabModel::triggerEvent(const QString& choiceID)
{
    for (const CreatorEventChoice& choice : m_parts.creator.choices->creatorEventChoices()) {
        if (choice.id != choiceID)
            continue;
        if (const auto* gag = std::get_if<CreatorGagEvent>(&choice.kind)) {
            CreatorStudioOperations* operations = m_parts.creator.operations.get();
            m_parts.creator.trigger->creatorPerform(
                [operations, gag = *gag] { operations->creatorTriggerGag(gag); });
        } else if (const auto* clip = std::get_if<CreatorEventChoice::SpecialEventClip>(&choice.kind)) {
            DesktopAutonomyController* autonomy = &m_parts.autonomy;
            m_parts.creator.trigger->creatorPerform([autonomy, clip = clip->clip] {
                autonomy->specialEvents().creatorTriggerSpecialEvent(clip);
            });
        }
        return;
    }
}

void CreatorTabModel::startActivity(const QString& familyID)
{
    if (familyID.isEmpty())
        return;
    CreatorActivities* activities = m_parts.creator.activities.get();
    m_parts.creator.trigger->creatorPerform(
        [activities, familyID] { activities->creatorStartActivity(familyID); });
}

void CreatorTabModel::stopActivity()
{
    m_parts.autonomy.setCreatorActivitySequenceID(std::nullopt);
    m_parts.autonomy.creatorRun().setCreatorActivityFamilyID(std::nullopt);
    m_parts.autonomy.reviewedActivities().windDownDesktopPhasedActivityForConversationIfNeeded();
}

void CreatorTabModel::sayLine(const QString& draft)
{
    const QString line = CreatorCardTexts::trimmedLine(draft);
    if (line.isEmpty())
        return;
    CreatorStudioOperations* operations = m_parts.creator.operations.get();
    m_parts.creator.trigger->creatorPerform([operations, line] { operations->creatorSpeakLine(line); });
}

void CreatorTabModel::moveToFloor(double progress, const QString& gait)
{
    const std::optional<CreatorMoveStyle> style = moveStyleFromRawValue(gait);
    if (!style)
        return;
    CreatorMoves* moves = m_parts.creator.moves.get();
    m_parts.creator.trigger->creatorPerform([moves, progress, style = *style] {
        moves->creatorMove(CreatorMoveTarget::Floor{}, progress, style);
    });
}

void CreatorTabModel::moveToWindow(const QString& windowChoiceID, double progress, const QString& style)
{
    const std::optional<CreatorMoveStyle> moveStyle = moveStyleFromRawValue(style);
    if (!moveStyle)
        return;
    for (const CreatorMoveTargetChoice& choice : m_parts.creator.choices->creatorMoveWindowChoices()) {
        if (choice.id != windowChoiceID)
            continue;
        CreatorMoves* moves = m_parts.creator.moves.get();
        m_parts.creator.trigger->creatorPerform(
            [moves, target = choice.kind, progress, moveStyle = *moveStyle] {
                moves->creatorMove(target, progress, moveStyle);
            });
        return;
    }
}

void CreatorTabModel::playQueue(CreatorQueueModel* queue)
{
    if (!queue)
        return;
    CreatorQueuePlayer* player = m_parts.creator.queuePlayer.get();
    m_parts.creator.trigger->creatorPerform(
        [player, copy = queue->entries()] { player->creatorPlayQueue(copy); });
}

void CreatorTabModel::stopQueue()
{
    m_parts.creator.trigger->creatorStopQueue();
}

} // namespace plumora
