#include "PlumoraApp/Presentation/ReminderTimeFormatter.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace plumora {

namespace {

icu::Locale icuLocale(const QLocale& locale)
{
    const QByteArray localeName = locale.bcp47Name().toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale found = icu::Locale::forLanguageTag(localeName.constData(), status);
    return U_SUCCESS(status) ? found : icu::Locale::getRoot();
}

icu::TimeZone* icuZone(const QTimeZone& timeZone)
{
    const QByteArray zone = timeZone.id();
    return icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData()));
}

QString written(const icu::DateFormat* format, const QDateTime& time)
{
    if (!format)
        return QLocale::c().toString(time, QLocale::ShortFormat);
    icu::UnicodeString text;
    format->format(static_cast<UDate>(time.toMSecsSinceEpoch()), text);
    std::string utf8;
    text.toUTF8String(utf8);
    return QString::fromStdString(utf8);
}

} // namespace

struct ReminderTimeFormatter::Formatter
{
    std::unique_ptr<icu::DateFormat> format;
};

ReminderTimeFormatter::ReminderTimeFormatter(const QLocale& locale, const QTimeZone& timeZone)
    : m_formatter(std::make_unique<Formatter>())
{
    m_formatter->format.reset(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kMedium, icu::DateFormat::kShort, icuLocale(locale)));
    if (m_formatter->format)
        m_formatter->format->adoptTimeZone(icuZone(timeZone));
}

ReminderTimeFormatter::~ReminderTimeFormatter() = default;

const ReminderTimeFormatter& ReminderTimeFormatter::system()
{
    static const ReminderTimeFormatter formatter(QLocale::system(), QTimeZone::systemTimeZone());
    return formatter;
}

QString ReminderTimeFormatter::format(const QDateTime& time) const
{
    return written(m_formatter->format.get(), time);
}

struct PatternDateFormatter::Formatter
{
    std::unique_ptr<icu::SimpleDateFormat> format;
};

PatternDateFormatter::PatternDateFormatter(const QString& pattern, const QLocale& locale,
                                           const QTimeZone& timeZone)
    : m_formatter(std::make_unique<Formatter>())
{
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray utf8 = pattern.toUtf8();
    m_formatter->format = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString::fromUTF8(utf8.constData()), icuLocale(locale), status);
    if (U_FAILURE(status)) {
        m_formatter->format.reset();
        return;
    }
    m_formatter->format->adoptTimeZone(icuZone(timeZone));
}

PatternDateFormatter::~PatternDateFormatter() = default;

QString PatternDateFormatter::format(const QDateTime& time) const
{
    return written(m_formatter->format.get(), time);
}

} // namespace plumora
