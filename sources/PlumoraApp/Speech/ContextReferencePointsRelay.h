#pragma once

#include "PlumoraApp/Speech/ContextReferencePointsSource.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The remembered contexts as the chat prompt holds them from its construction on. The desktop's
// context monitor keeps them and is built long after the prompt: the speech composition makes
// the relay first and hands it to the prompt, and the desktop interaction's composition joins the
// monitor for its lifetime (Joined). Until one joins, and after it leaves, none are remembered.
// Main thread.
class ContextReferencePointsRelay final : public ContextReferencePointsSource,
                                          public JoinedRelay<ContextReferencePointsSource>
{
public:
    const std::vector<ContextReferencePoint>& contextReferencePoints() const override;
};

} // namespace plumora
