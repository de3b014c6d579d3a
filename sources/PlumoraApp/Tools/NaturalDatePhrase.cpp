#include "PlumoraApp/Tools/NaturalDatePhrase.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace plumora {

namespace {

constexpr std::array weekdayNames{"monday", "tuesday",  "wednesday", "thursday",
                                  "friday", "saturday", "sunday"};
constexpr std::array monthNames{"january", "february", "march",     "april",   "may",      "june",
                                "july",    "august",   "september", "october", "november", "december"};
constexpr std::array numberWords{"zero",  "one",   "two",  "three", "four",   "five",  "six",
                                 "seven", "eight", "nine", "ten",   "eleven", "twelve"};

// A day without a time: what people mean by "tonight", and noon for any other day.
constexpr int tonightHour = 20;
constexpr int dayOnlyHour = 12;

struct Tokens
{
    QStringList words;
    qsizetype size() const { return words.size(); }
    QString at(qsizetype index) const { return index < words.size() ? words.at(index) : QString(); }
};

// Words split at white space and commas, edge punctuation dropped; "a.m." reads as "am". A word
// like "2025-13-40" stays whole, so a malformed date is never read in pieces.
Tokens tokenize(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral(R"([\s,]+)"));
    static const QRegularExpression edges(QStringLiteral(R"re(^[.!?;:()"']+|[.!?;:()"']+$)re"));
    Tokens tokens;
    for (QString word : text.toLower().split(separators, Qt::SkipEmptyParts)) {
        if (word == u"a.m." || word == u"p.m.")
            word.remove(u'.');
        word.remove(edges);
        if (!word.isEmpty())
            tokens.words << word;
    }
    return tokens;
}

std::optional<int> weekday(const QString& word)
{
    for (std::size_t index = 0; index < weekdayNames.size(); ++index) {
        if (word == QLatin1String(weekdayNames[index]))
            return static_cast<int>(index) + 1;
    }
    return std::nullopt;
}

// Full names, and the usual abbreviations of three letters ("sept" too).
std::optional<int> month(const QString& word)
{
    for (std::size_t index = 0; index < monthNames.size(); ++index) {
        const QLatin1String name(monthNames[index]);
        if (word == name || (word.size() == 3 && name.startsWith(word)) || (word == u"sept" && index == 8))
            return static_cast<int>(index) + 1;
    }
    return std::nullopt;
}

std::optional<int> plainNumber(const QString& word)
{
    static const QRegularExpression digits(QStringLiteral(R"(^\d{1,9}$)"));
    if (!digits.match(word).hasMatch())
        return std::nullopt;
    return word.toInt();
}

// "4", "4th", "21st": a day of the month.
std::optional<int> dayOfMonth(const QString& word)
{
    static const QRegularExpression day(QStringLiteral(R"(^(\d{1,2})(?:st|nd|rd|th)?$)"));
    const QRegularExpressionMatch match = day.match(word);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

std::optional<int> countWord(const QString& word)
{
    if (word == u"a" || word == u"an")
        return 1;
    for (std::size_t index = 0; index < numberWords.size(); ++index) {
        if (word == QLatin1String(numberWords[index]))
            return static_cast<int>(index);
    }
    return plainNumber(word);
}

template <typename T> struct Read
{
    T value;
    qsizetype next;
};

class PhraseReader
{
public:
    PhraseReader(const Tokens& tokens, const QDateTime& now, const QTimeZone& zone)
        : m_tokens(tokens), m_now(now.toTimeZone(zone)), m_zone(zone), m_today(m_now.date())
    {
    }

    std::optional<QDateTime> readAt(qsizetype start) const
    {
        if (auto span = readSpan(start))
            return m_now.addSecs(span->value).toUTC();
        if (auto day = readDay(start)) {
            if (auto time = readTime(skipConnectors(day->next), true))
                return at(day->value.date, time->value);
            return at(day->value.date, QTime(day->value.tonight ? tonightHour : dayOnlyHour, 0));
        }
        if (auto time = readTime(start, false)) {
            if (auto day = readDay(skipConnectors(time->next)))
                return at(day->value.date, time->value);
            const QDateTime today = QDateTime(m_today, time->value, m_zone);
            return (today < m_now ? QDateTime(m_today.addDays(1), time->value, m_zone) : today).toUTC();
        }
        return std::nullopt;
    }

private:
    struct Day
    {
        QDate date;
        bool tonight = false;
    };

    QDateTime at(const QDate& date, const QTime& time) const { return QDateTime(date, time, m_zone).toUTC(); }

    qsizetype skipConnectors(qsizetype index) const
    {
        while (m_tokens.at(index) == u"at" || m_tokens.at(index) == u"on")
            ++index;
        return index;
    }

    // "in 10 seconds", "in an hour", "in 3 days": seconds from now.
    std::optional<Read<qint64>> readSpan(qsizetype index) const
    {
        if (m_tokens.at(index) != u"in")
            return std::nullopt;
        const auto count = countWord(m_tokens.at(index + 1));
        if (!count)
            return std::nullopt;
        const QString unit = m_tokens.at(index + 2);
        const auto unitIs = [&](std::initializer_list<const char*> names) {
            for (const char* name : names) {
                if (unit == QLatin1String(name))
                    return true;
            }
            return false;
        };
        qint64 seconds = 0;
        if (unitIs({"second", "seconds", "sec", "secs"}))
            seconds = 1;
        else if (unitIs({"minute", "minutes", "min", "mins"}))
            seconds = 60;
        else if (unitIs({"hour", "hours", "hr", "hrs"}))
            seconds = 3600;
        else if (unitIs({"day", "days"}))
            seconds = 86400;
        else if (unitIs({"week", "weeks"}))
            seconds = 7 * 86400;
        else
            return std::nullopt;
        return Read<qint64>{*count * seconds, index + 3};
    }

    std::optional<Read<Day>> readDay(qsizetype index) const
    {
        const QString word = m_tokens.at(index);
        if (word == u"today")
            return Read<Day>{{m_today}, index + 1};
        if (word == u"tonight")
            return Read<Day>{{m_today, true}, index + 1};
        if (word == u"tomorrow")
            return Read<Day>{{m_today.addDays(1)}, index + 1};
        const bool prefixed = word == u"next" || word == u"this";
        if (auto day = weekday(m_tokens.at(prefixed ? index + 1 : index))) {
            int ahead = (*day - m_today.dayOfWeek() + 7) % 7;
            if (ahead == 0)
                ahead = 7;
            return Read<Day>{{m_today.addDays(ahead)}, index + (prefixed ? 2 : 1)};
        }
        return readMonthDate(index);
    }

    // "march 4", "mar 4th, 2025", "4 march", "4th of march 2025".
    std::optional<Read<Day>> readMonthDate(qsizetype index) const
    {
        std::optional<int> monthNumber = month(m_tokens.at(index));
        std::optional<int> dayNumber;
        qsizetype next = index + 1;
        if (monthNumber) {
            dayNumber = dayOfMonth(m_tokens.at(next));
            if (!dayNumber)
                return std::nullopt;
            ++next;
        } else {
            dayNumber = dayOfMonth(m_tokens.at(index));
            if (!dayNumber)
                return std::nullopt;
            if (m_tokens.at(next) == u"of")
                ++next;
            monthNumber = month(m_tokens.at(next));
            if (!monthNumber)
                return std::nullopt;
            ++next;
        }
        const QString yearWord = m_tokens.at(next);
        if (yearWord.size() == 4 && plainNumber(yearWord)) {
            const QDate date(*plainNumber(yearWord), *monthNumber, *dayNumber);
            if (!date.isValid())
                return std::nullopt;
            return Read<Day>{{date}, next + 1};
        }
        QDate date(m_today.year(), *monthNumber, *dayNumber);
        if (date.isValid() && date < m_today)
            date = QDate(m_today.year() + 1, *monthNumber, *dayNumber);
        if (!date.isValid())
            return std::nullopt;
        return Read<Day>{{date}, next};
    }

    // "9am", "9:30 pm", "21:15", "noon", "midnight"; a bare hour only after "at".
    std::optional<Read<QTime>> readTime(qsizetype index, bool afterDay) const
    {
        bool saidAt = false;
        if (m_tokens.at(index) == u"at") {
            saidAt = true;
            ++index;
        }
        const QString word = m_tokens.at(index);
        if (word == u"noon")
            return Read<QTime>{QTime(12, 0), index + 1};
        if (word == u"midnight")
            return Read<QTime>{QTime(0, 0), index + 1};
        static const QRegularExpression clock(QStringLiteral(R"(^(\d{1,2})(?::(\d{2}))?(am|pm)?$)"));
        const QRegularExpressionMatch match = clock.match(word);
        if (!match.hasMatch())
            return std::nullopt;
        int hour = match.captured(1).toInt();
        const int minute = match.hasCaptured(2) ? match.captured(2).toInt() : 0;
        QString meridiem = match.captured(3);
        if (meridiem.isEmpty() && (m_tokens.at(index + 1) == u"am" || m_tokens.at(index + 1) == u"pm")) {
            meridiem = m_tokens.at(index + 1);
            ++index;
        }
        if (!meridiem.isEmpty()) {
            if (hour < 1 || hour > 12)
                return std::nullopt;
            hour = hour % 12 + (meridiem == u"pm" ? 12 : 0);
        } else if (!match.hasCaptured(2) && !saidAt && !afterDay) {
            return std::nullopt;
        }
        const QTime time(hour, minute);
        if (!time.isValid())
            return std::nullopt;
        return Read<QTime>{time, index + 1};
    }

    const Tokens& m_tokens;
    QDateTime m_now;
    QTimeZone m_zone;
    QDate m_today;
};

} // namespace

std::optional<QDateTime> readNaturalDatePhrase(const QString& text, const QDateTime& now,
                                               const QTimeZone& zone)
{
    const Tokens tokens = tokenize(text);
    // A numeric date the fixed forms could not read is a wrong date ("2025-02-30 10:00"), not a
    // phrase: reading its time alone would schedule something on the wrong day.
    static const QRegularExpression numericDate(QStringLiteral(R"(^\d{1,4}[-/.]\d{1,2}[-/.]\d{1,4})"));
    for (const QString& word : tokens.words) {
        if (numericDate.match(word).hasMatch())
            return std::nullopt;
    }
    const PhraseReader reader(tokens, now, zone);
    for (qsizetype start = 0; start < tokens.size(); ++start) {
        if (auto date = reader.readAt(start))
            return date;
    }
    return std::nullopt;
}

} // namespace plumora
