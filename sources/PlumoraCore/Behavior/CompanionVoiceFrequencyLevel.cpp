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

} // namespace plumora::CompanionVoiceFrequencyLevels
