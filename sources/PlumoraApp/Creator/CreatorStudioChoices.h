#pragma once

#include "PlumoraApp/Creator/CreatorStudioValues.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plumora {

class AppSettingsModel;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopLocomotionController;
class DesktopSpatialCatalog;
class DesktopStageModel;

// What the creator studio offers for the active companion: whether the studio is available, the
// clips, events, activities and windows its cards list, and the titles of staged entries. Every
// list is computed afresh from the live state on each read; nothing is kept. Main thread.
class CreatorStudioChoices : public QObject
{
    Q_OBJECT

public:
    // All outlive the choices.
    struct Parts
    {
        const AppSettingsModel& settings;
        const CompanionSceneModel& scene;
        const DesktopStageModel& stage;
        const DesktopSpatialCatalog& catalog;
        // The stage's height, for where a window lies.
        const DesktopLocomotionController& locomotion;
        // The user's name for the companion.
        const DesktopChatModel& chat;
    };
    explicit CreatorStudioChoices(const Parts& parts, QObject* parent = nullptr);

    // True exactly while the creator studio's flag is "enabled".
    bool creatorStudioEnabled() const;

    std::vector<QString> creatorAnimationChoices() const;
    std::vector<CreatorEventChoice> creatorEventChoices() const;
    // The clip choices only: the queue never holds a gag.
    std::vector<CreatorEventChoice> creatorQueueEventChoices() const;
    std::vector<ReviewedBriskoDesktopActivityDescriptor> creatorActivityChoices() const;
    std::vector<CreatorMoveTargetChoice> creatorMoveWindowChoices() const;
    QString creatorQueueEntryTitle(const CreatorQueueEntry& entry) const;
    // The activity choice of exactly that family (case-sensitive); none when the pack has none.
    std::optional<ReviewedBriskoDesktopActivityDescriptor>
    creatorActivityDescriptor(const QString& familyID) const;

    QString companionName() const;
    std::optional<QString> selectedPackID() const;

Q_SIGNALS:
    void creatorStudioEnabledChanged();

private:
    std::optional<ReviewedBriskoDesktopActivityDescriptor> creatorSynthesizedSleepingDescriptor() const;

    Parts m_parts;
    bool m_enabled = false;
};

} // namespace plumora
