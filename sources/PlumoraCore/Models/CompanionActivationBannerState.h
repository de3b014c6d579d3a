#pragma once

#include "PlumoraCore/Models/CompanionPlacement.h"

#include <QString>
#include <QUuid>

namespace plumora {

// The banner announcing a newly active companion, with the placement it was shown in.
struct CompanionActivationBannerState
{
    QUuid id;
    QString message;
    CompanionPlacement placement = CompanionPlacement::desktop;

    bool operator==(const CompanionActivationBannerState&) const = default;
};

} // namespace plumora
