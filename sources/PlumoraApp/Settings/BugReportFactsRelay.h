#pragma once

#include "PlumoraApp/Settings/BugReportController.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The facts a bug report tells as the report form holds them from its construction on. They come
// from the placement, which is built long after the settings: the settings' composition makes
// the relay first and hands it to the form, and the placement's composition joins its facts for
// their lifetime (Joined). Until they join, and after they leave, a report names no companion
// and no account and says the companion is on the desktop. Main thread.
class BugReportFactsRelay final : public BugReportFacts, public JoinedRelay<BugReportFacts>
{
public:
    QString activeProgressionCompanionID() const override;
    QString companionName() const override;
    QString placement() const override;
    std::optional<QString> accountDisplayName() const override;
    std::optional<QString> accountEmail() const override;
};

} // namespace plumora
