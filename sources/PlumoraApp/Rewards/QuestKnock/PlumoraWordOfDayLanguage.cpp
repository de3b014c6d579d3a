#include "PlumoraApp/Rewards/QuestKnock/PlumoraWordOfDayLanguage.h"

namespace plumora::PlumoraWordOfDayLanguages {

QString displayName(PlumoraWordOfDayLanguage language)
{
    using L = PlumoraWordOfDayLanguage;
    switch (language) {
    case L::spanish:
        return QStringLiteral("Spanish");
    case L::french:
        return QStringLiteral("French");
    case L::italian:
        return QStringLiteral("Italian");
    case L::german:
        return QStringLiteral("German");
    case L::portuguese:
        return QStringLiteral("Portuguese");
    case L::japanese:
        return QStringLiteral("Japanese");
    case L::korean:
        return QStringLiteral("Korean");
    case L::mandarin:
        return QStringLiteral("Mandarin Chinese");
    case L::arabic:
        return QStringLiteral("Arabic");
    case L::hindi:
        return QStringLiteral("Hindi");
    }
    return {};
}

} // namespace plumora::PlumoraWordOfDayLanguages
