#include "PlumoraApp/DesignSystem/PlumoraViewClock.h"

#include "PlumoraAppSupport/ReferenceDate.h"

namespace plumora {

double PlumoraViewClock::secondsSinceReference() const
{
    return ReferenceDate(m_clock.now()).secondsSinceReference();
}

} // namespace plumora
