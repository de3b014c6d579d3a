#include "PlumoraCore/Behavior/CompanionVoiceFrequencyLevel.h"

namespace plumora::CompanionVoiceFrequencyLevels {

CompanionVoiceFrequencyLevel resolve(double setting)
{
    if (!(setting > 0) || setting < 0.12)
        return CompanionVoiceFrequencyLevel::silent;
    if (setting < 0.37)
        return CompanionVoiceFrequencyLevel::sparse;
    if (setting < 0.62)
        return CompanionVoiceFrequencyLevel::moderate;
    if (setting < 0.86)
        return CompanionVoiceFrequencyLevel::vocal;
    return CompanionVoiceFrequencyLevel::frequent;
}

QStringList names()
{
    return {QStringLiteral("Silent"), QStringLiteral("Sparse"), QStringLiteral("Moderate"),
            QStringLiteral("Vocal"), QStringLiteral("Frequent")};
}

QString statusSuffix(CompanionVoiceFrequencyLevel level)
{
    switch (level) {
    case CompanionVoiceFrequencyLevel::silent:
        return QStringLiteral(" won't speak aloud");
    case CompanionVoiceFrequencyLevel::sparse:
        return QStringLiteral(" will speak aloud sparingly");
    case CompanionVoiceFrequencyLevel::moderate:
        return QStringLiteral(" speaks at a moderate pace");
    case CompanionVoiceFrequencyLevel::vocal:
        return QStringLiteral(" will speak up more often");
    case CompanionVoiceFrequencyLevel::frequent:
        return QStringLiteral(" speaks aloud at every chance");
    }
    return {};
}

} // namespace plumora::CompanionVoiceFrequencyLevels
