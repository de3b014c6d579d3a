#include "PlumoraApp/Desktop/Responses/WordOfDayLanguageSourceRelay.h"

namespace plumora {

std::optional<QString> WordOfDayLanguageSourceRelay::wordOfDayLanguageDisplayName() const
{
    return target() ? target()->wordOfDayLanguageDisplayName() : std::nullopt;
}

} // namespace plumora
