#pragma once

#include "PlumoraCore/Stage/DesktopStageValues.h"

#include <vector>

namespace plumora {

// The remembered front contexts the chat prompt's recent activity line is made from; the
// desktop's context monitor keeps them.
class ContextReferencePointsSource
{
public:
    virtual ~ContextReferencePointsSource();
    // Oldest first.
    virtual const std::vector<ContextReferencePoint>& contextReferencePoints() const = 0;
};

} // namespace plumora
