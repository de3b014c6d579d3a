#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QString>

namespace plumora {

// The languages the word-of-the-day quest teaches; the raw value is the case name.
enum class PlumoraWordOfDayLanguage {
    spanish,
    french,
    italian,
    german,
    portuguese,
    japanese,
    korean,
    mandarin,
    arabic,
    hindi
};
PLUMORA_JSON_TEXT_ENUM(
    PlumoraWordOfDayLanguage, {PlumoraWordOfDayLanguage::spanish, "spanish"},
    {PlumoraWordOfDayLanguage::french, "french"}, {PlumoraWordOfDayLanguage::italian, "italian"},
    {PlumoraWordOfDayLanguage::german, "german"}, {PlumoraWordOfDayLanguage::portuguese, "portuguese"},
    {PlumoraWordOfDayLanguage::japanese, "japanese"}, {PlumoraWordOfDayLanguage::korean, "korean"},
    {PlumoraWordOfDayLanguage::mandarin, "mandarin"}, {PlumoraWordOfDayLanguage::arabic, "arabic"},
    {PlumoraWordOfDayLanguage::hindi, "hindi"})

namespace PlumoraWordOfDayLanguages {
// The language's name in menus and prompts ("Mandarin Chinese").
QString displayName(PlumoraWordOfDayLanguage language);
} // namespace PlumoraWordOfDayLanguages

} // namespace plumora
