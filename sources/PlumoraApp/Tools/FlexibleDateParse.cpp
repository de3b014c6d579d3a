#include "PlumoraApp/Tools/FlexibleDateParse.h"

#include "PlumoraApp/Tools/NaturalDatePhrase.h"

#include <QRegularExpression>

#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>

namespace plumora {

namespace {

// Tried in this order; a text is read by the first form it fits entirely.
constexpr std::array fixedFormats{
    "yyyy-MM-dd'T'HH:mm:ss",   "yyyy-MM-dd'T'HH:mm",
    "yyyy-MM-dd HH:mm:ss",     "yyyy-MM-dd HH:mm",
    "MMM d, yyyy 'at' h:mm a", "MMMM d, yyyy 'at' h:mm a",
    "MMM d, yyyy h:mm a",      "MMMM d, yyyy h:mm a",
    "MMMM d yyyy h:mma",       "MMMM d yyyy h:mm a",
    "MMMM d, yyyy h:mma",      "MMM d yyyy h:mma",
    "MMM d yyyy h:mm a",       "yyyy-MM-dd",
};

icu::UnicodeString unicodeText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.constData(), static_cast<int32_t>(utf8.size())));
}

} // namespace

namespace FlexibleDateParse {

std::optional<QDateTime> internetDateTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,9}))?(?:(Z)|([+-])(\d{2}):?(\d{2}))$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const int milliseconds =
        match.hasCaptured(7) ? match.captured(7).left(3).leftJustified(3, u'0').toInt() : 0;
    const QTime time(number(4), number(5), number(6), milliseconds);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offsetSeconds = 0;
    if (!match.hasCaptured(8)) {
        if (number(10) > 23 || number(11) > 59)
            return std::nullopt;
        offsetSeconds = (number(10) * 3600 + number(11) * 60) * (match.captured(9) == u'-' ? -1 : 1);
    }
    const QDateTime result(date, time, QTimeZone(offsetSeconds));
    if (!result.isValid())
        return std::nullopt;
    return result.toUTC();
}

std::optional<QDateTime> fixedFormat(const QString& text, const QTimeZone& zone)
{
    const icu::UnicodeString input = unicodeText(text);
    const QByteArray zoneId = zone.id();
    const icu::Locale posix("en_US_POSIX");
    for (const char* pattern : fixedFormats) {
        UErrorCode status = U_ZERO_ERROR;
        icu::SimpleDateFormat format(icu::UnicodeString::fromUTF8(pattern), posix, status);
        if (U_FAILURE(status))
            continue;
        format.setLenient(false);
        format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId.constData())));
        icu::ParsePosition position(0);
        const UDate parsed = format.parse(input, position);
        if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
            continue;
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(parsed), QTimeZone::utc());
    }
    return std::nullopt;
}

} // namespace FlexibleDateParse

std::optional<QDateTime> parseFlexibleDate(const QString& text, const QDateTime& now, const QTimeZone& zone)
{
    if (auto date = FlexibleDateParse::internetDateTime(text))
        return date;
    if (auto date = FlexibleDateParse::fixedFormat(text, zone))
        return date;
    return readNaturalDatePhrase(text, now, zone);
}

} // namespace plumora
