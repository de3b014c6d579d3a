#include "PlumoraCore/Models/CompanionTalkativenessLevel.h"

namespace plumora::CompanionTalkativenessLevels {

CompanionTalkativenessLevel resolve(double setting)
{
    if (!(setting > 0) || setting < 0.12)
        return CompanionTalkativenessLevel::none;
    if (setting < 0.37)
        return CompanionTalkativenessLevel::slow;
    if (setting < 0.62)
        return CompanionTalkativenessLevel::balanced;
    if (setting < 0.86)
        return CompanionTalkativenessLevel::social;
    return CompanionTalkativenessLevel::chatty;
}

QString statusSuffix(CompanionTalkativenessLevel level)
{
    switch (level) {
    case CompanionTalkativenessLevel::none:
        return QStringLiteral(" will stay quiet unless you start the interaction");
    case CompanionTalkativenessLevel::slow:
        return QStringLiteral(" will move and comment at a slower pace");
    case CompanionTalkativenessLevel::balanced:
        return QStringLiteral(" is back to a balanced pace");
    case CompanionTalkativenessLevel::social:
        return QStringLiteral(" will be more socially present");
    case CompanionTalkativenessLevel::chatty:
        return QStringLiteral(" is in full chatty mode");
    }
    return {};
}

} // namespace plumora::CompanionTalkativenessLevels
