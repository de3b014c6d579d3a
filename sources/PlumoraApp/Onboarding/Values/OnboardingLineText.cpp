#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace plumora {

namespace {

// Line feed, vertical tab, form feed, carriage return, next line, line and paragraph separators.
const QRegularExpression& onboardingNewlines()
{
    static const QRegularExpression newlines(
        QStringLiteral("[\\n\\x{000B}\\x{000C}\\r\\x{0085}\\x{2028}\\x{2029}]"));
    return newlines;
}

int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

QString spokenOnboardingBody(const QString& body)
{
    QString spoken;
    for (const QString& piece : body.split(onboardingNewlines())) {
        const QString line = piece.trimmed();
        if (line.isEmpty())
            continue;
        if (!spoken.isEmpty()) {
            const bool endsSentence = spoken.endsWith(QLatin1Char('.')) ||
                                      spoken.endsWith(QLatin1Char('?')) || spoken.endsWith(QLatin1Char('!'));
            spoken += endsSentence ? QStringLiteral(" ") : QStringLiteral(". ");
        }
        spoken += line;
    }
    return spoken;
}

double estimatedOnboardingSpeechDuration(const QString& body)
{
    const QString text = QString(body).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
    static const QRegularExpression separators(
        QStringLiteral("[\\s\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]+"));
    const qsizetype words = text.split(separators, Qt::SkipEmptyParts).size();
    const double estimate = std::max(double(words) / 2.45, double(graphemeCount(text)) * 0.045) + 0.45;
    return std::clamp(estimate, 1.0, 12.0);
}

double onboardingRuntimeDuration(double seconds, bool suppressVoicePlayback)
{
    if (!suppressVoicePlayback)
        return seconds;
    return std::clamp(seconds * 0.08, 0.03, 0.25);
}

} // namespace plumora
