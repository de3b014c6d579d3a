#pragma once

// Recording stand-ins for what the locomotion requests ask of autonomy, its drive and the
// activity performer, and a sink that keeps the journal's reported events.

#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestPorts.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"

#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace plumora::testing {

class FakeRequestAutonomy final : public DesktopLocomotionRequestAutonomy,
                                  public DesktopLocomotionActivityPerformer
{
public:
    std::optional<double> userHotspotProgress() const override { return hotspot; }
    CompanionContextCategory currentContextCategory() const override { return category; }
    bool desktopAutonomyBlockedByUserInteraction() const override { return blocked; }
    bool menuPresented() const override { return menu; }
    bool isDesktopIdleActivityCoolingDown(const QString& key, const QDateTime& now) const override
    {
        const auto found = cooldowns.find(key);
        return found != cooldowns.end() && found->second > now;
    }
    void markDesktopIdleActivityCooldown(const QString& key, const QDateTime& referenceDate) override
    {
        marked << key;
        cooldowns[key] = referenceDate.addSecs(600);
    }
    void adjustInPlaceActivityConversationToleranceDepth(int delta) override { toleranceDepth += delta; }
    std::optional<CompanionDriveState> advanceDrive(const QDateTime& now, UserPresence presence) override
    {
        advancedPresences.push_back(presence);
        return CompanionDriveState::initial(now);
    }
    void applyDriveOutcome(const BehaviorCandidate& candidate, const QDateTime&) override
    {
        outcomes.push_back(candidate.archetype);
    }
    QCoro::Task<> windDownDesktopRestingPoseForCompanionSwapIfNeeded(TaskContext) override
    {
        ++restingWindDowns;
        co_return;
    }

    void windDownDesktopPhasedActivityForConversationIfNeeded() override { ++activityWindDowns; }
    QCoro::Task<> performReviewedDesktopActivityIfEligible(TaskContext context, QString familyID,
                                                           CompanionContextCategory) override
    {
        performedFamilies << familyID;
        depthDuringActivity = toleranceDepth;
        co_await context.sleep(seconds(1));
    }

    std::optional<double> hotspot;
    CompanionContextCategory category = CompanionContextCategory::unknown;
    bool blocked = false;
    bool menu = false;
    std::map<QString, QDateTime> cooldowns;
    QStringList marked;
    int toleranceDepth = 0;
    int depthDuringActivity = 0;
    std::vector<UserPresence> advancedPresences;
    std::vector<BehaviorArchetype> outcomes;
    int restingWindDowns = 0;
    int activityWindDowns = 0;
    QStringList performedFamilies;
};

class FakePerching final : public DesktopLocomotionRequestPerching
{
public:
    std::optional<QString> selectAutonomousPerchTargetID(const QString& matchingBundleID) override
    {
        asked << matchingBundleID;
        const auto found = windows.find(matchingBundleID);
        return found == windows.end() ? std::nullopt : std::optional<QString>(found->second);
    }
    bool beginAutonomousSnapPerch(const QString& targetID) override
    {
        committed << targetID;
        return accepts;
    }
    bool beginAutonomousHobbyPerch(const ReviewedBriskoDesktopActivityDescriptor& descriptor,
                                   double sustainSeconds) override
    {
        hobbyFamilies << descriptor.familyID;
        hobbySustains.push_back(sustainSeconds);
        return accepts;
    }
    void setDesktopLastAutonomousPerchAt(const QDateTime& at) override { lastAutonomousPerchAt = at; }

    // Application identity to the platform id of its usable window.
    std::map<QString, QString> windows;
    bool accepts = true;
    QStringList asked;
    QStringList committed;
    QStringList hobbyFamilies;
    std::vector<double> hobbySustains;
    std::optional<QDateTime> lastAutonomousPerchAt;
};

struct ReportedEvent
{
    QString category;
    QString message;
    DiagnosticsMetadata metadata;
};

class RecordingEventSink final : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        events.push_back({category, message, metadata.value_or(DiagnosticsMetadata{})});
    }
    std::vector<ReportedEvent> events;
};

} // namespace plumora::testing
