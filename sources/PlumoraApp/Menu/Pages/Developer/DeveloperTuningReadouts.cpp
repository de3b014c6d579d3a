#include "PlumoraApp/Menu/Pages/Developer/DeveloperTuningReadouts.h"

#include <cmath>

namespace plumora::DeveloperTuningReadouts {

int sizePercent(double scale)
{
    // std::round rounds halves away from zero.
    return int(std::round(scale * 100));
}

QString sizeValueText(double scale)
{
    return QString::number(sizePercent(scale)) + QLatin1Char('%');
}

QString sizeAccessibilityValue(double scale)
{
    return QString::number(sizePercent(scale)) + QStringLiteral(" percent");
}

int sizeLegendIndex(double scale, double lower, double upper)
{
    return scale >= (lower + upper) * 0.5 ? 1 : 0;
}

QStringList sizeLegend()
{
    return {QStringLiteral("Default"), QStringLiteral("Large")};
}

QStringList talkativenessLegend()
{
    return {QStringLiteral("None"), QStringLiteral("Slow"), QStringLiteral("Balanced"),
            QStringLiteral("Social"), QStringLiteral("Chatty")};
}

QStringList voiceFrequencyLegend()
{
    return CompanionVoiceFrequencyLevels::names();
}

int rank(CompanionTalkativenessLevel level)
{
    return int(level);
}

int rank(CompanionVoiceFrequencyLevel level)
{
    return int(level);
}

QString talkativenessName(CompanionTalkativenessLevel level)
{
    return talkativenessLegend().at(rank(level));
}

QString voiceFrequencyName(CompanionVoiceFrequencyLevel level)
{
    return voiceFrequencyLegend().at(rank(level));
}

} // namespace plumora::DeveloperTuningReadouts
