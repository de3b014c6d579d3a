#include "PlumoraCore/Stage/DesktopLandingResponseContext.h"

#include <array>

namespace plumora::DesktopLandingResponseContexts {

double holdSeconds(DesktopLandingResponseContext context)
{
    // Indexed by the case, in the enum's order.
    static constexpr std::array<double, 4> table{2.0, 2.4, 2.0, 1.8};
    return table[static_cast<std::size_t>(context)];
}

QString statusFallback(DesktopLandingResponseContext context, const QString& companionName)
{
    if (context == DesktopLandingResponseContext::hardImpact)
        return companionName + QStringLiteral(" landed hard");
    return companionName + QStringLiteral(" landed safely");
}

bool mayRecoverQuietly(DesktopLandingResponseContext context)
{
    return context == DesktopLandingResponseContext::gentle || context == DesktopLandingResponseContext::toss;
}

} // namespace plumora::DesktopLandingResponseContexts
