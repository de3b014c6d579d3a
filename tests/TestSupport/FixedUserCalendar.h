#pragma once

#include "PlumoraAppSupport/UserCalendar.h"

#include <utility>

namespace plumora::testing {

// A calendar pinned to one zone and locale; a test changes them between steps to play the person
// travelling or switching language while the program runs.
class FixedUserCalendar final : public UserCalendar
{
public:
    explicit FixedUserCalendar(QTimeZone zone, QLocale language = QLocale())
        : zone(std::move(zone)), language(std::move(language))
    {
    }

    QTimeZone timeZone() const override { return zone; }
    QByteArray timeZoneId() const override { return zone.id(); }
    QLocale locale() const override { return language; }

    QTimeZone zone;
    QLocale language;
};

} // namespace plumora::testing
