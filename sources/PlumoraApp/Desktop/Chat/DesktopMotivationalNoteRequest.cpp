#include "PlumoraApp/Desktop/Chat/DesktopMotivationalNoteRequest.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace plumora {

namespace DesktopMotivationalNoteRequest {

namespace {

bool noteRequestWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('\'') || c == QLatin1Char('-');
}

} // namespace

bool asksForMotivationalNote(const QString& message)
{
    QString folded = message;
    folded.replace(QChar(0x2019), QLatin1Char('\'')).replace(QChar(0x2018), QLatin1Char('\''));
    folded = folded.toLower();
    for (const QLatin1String phrase : {QLatin1String("motivational note"), QLatin1String("motivation note"),
                                       QLatin1String("motivational message")}) {
        for (qsizetype at = folded.indexOf(phrase); at >= 0; at = folded.indexOf(phrase, at + 1)) {
            const qsizetype end = at + phrase.size();
            const bool clearBefore = at == 0 || !noteRequestWordCharacter(folded.at(at - 1));
            const bool clearAfter = end >= folded.size() || !noteRequestWordCharacter(folded.at(end));
            if (clearBefore && clearAfter)
                return true;
        }
    }
    return false;
}

double silentReadDuration(const QString& note)
{
    static const QRegularExpression separators(QStringLiteral("[ \\n]"));
    const qsizetype words = note.split(separators, Qt::SkipEmptyParts).size();
    return std::clamp(double(words) * 0.45, 7.0, 20.0);
}

} // namespace DesktopMotivationalNoteRequest

} // namespace plumora
