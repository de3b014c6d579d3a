#include "PlumoraApp/Menu/PlumoraOnboardingFlow.h"

#include <QHashFunctions>

namespace plumora {

size_t qHash(const PlumoraOnboardingPresentation& presentation, size_t seed) noexcept
{
    return qHashMulti(seed, int(presentation.phase), presentation.title, presentation.body,
                      presentation.instruction.has_value(), presentation.instruction.value_or(QString()));
}

} // namespace plumora
