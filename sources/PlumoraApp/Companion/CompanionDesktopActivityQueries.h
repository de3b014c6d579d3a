#pragma once

#include "PlumoraApp/Companion/CompanionActivityWindDown.h"
#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

// What the desktop figure is visibly doing, read from the clips on its base track now: the
// reviewed activity or authored sit it is in, how it stands up, whether it is already leaving,
// and the chat prompt's line about it; and the pose it settles into after a staged line.
// Main thread.
class CompanionDesktopActivityQueries : public QObject, public CompanionActivityWindDown
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    explicit CompanionDesktopActivityQueries(CompanionAnimationServices services, QObject* parent = nullptr);

    std::optional<ReviewedBriskoDesktopActivityDescriptor> currentDesktopPhasedActivityDescriptor() const;
    std::optional<QString> currentDesktopSettledSitLoopAnimationName() const;
    std::optional<QString> currentDesktopSitStandUpAnimationName() const;
    bool currentDesktopBaseIsPhasedActivityWindDown() const;
    bool desktopActivityWindsDownForConversationReply(
        const ReviewedBriskoDesktopActivityDescriptor& descriptor) const;
    bool currentActivityWindsDownForConversationReply() const override;
    std::optional<QString> companionCurrentActivityPromptLine() const;
    // Keeps an activity's pose, holds an authored sit, or restores an idle pose.
    void settleDesktopPoseAfterStagedLine();

private:
    bool isPerched() const;

    CompanionAnimationServices m_services;
};

} // namespace plumora
