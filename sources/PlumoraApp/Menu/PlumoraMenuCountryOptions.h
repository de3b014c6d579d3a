#pragma once

#include <QLocale>
#include <QString>

#include <vector>

namespace plumora::PlumoraMenuSurface {

// One entry of the access onboarding's country picker.
struct AppAccessCountryOption
{
    // The ISO 3166 region code ("DE").
    QString code;
    // Its name in the user's language, or the code when the language has none.
    QString name;

    QString id() const { return code; }
    bool operator==(const AppAccessCountryOption&) const = default;
};

// Every ISO country code ICU knows, named in `locale` and sorted by name (case-insensitive,
// collated for `locale`; equal names keep ICU's order).
std::vector<AppAccessCountryOption> appAccessCountryOptions(const QLocale& locale);
// The same for the user's locale, built once per process.
const std::vector<AppAccessCountryOption>& appAccessCountryOptions();

} // namespace plumora::PlumoraMenuSurface
