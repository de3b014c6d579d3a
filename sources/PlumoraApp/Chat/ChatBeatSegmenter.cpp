#include "PlumoraApp/Chat/ChatBeatSegmenter.h"

#include "PlumoraApp/Chat/ChatTextCharacters.h"

#include <QRegularExpression>

namespace plumora::ChatBeatSegmenter {

std::optional<Beat> firstCompleteBeat(const QString& text)
{
    static const QRegularExpression separator(QStringLiteral("\n[ \t]*\n"));
    qsizetype searchStart = 0;
    while (searchStart <= text.size()) {
        const QRegularExpressionMatch match = separator.match(text, searchStart);
        if (!match.hasMatch())
            return std::nullopt;
        const qsizetype start = match.capturedStart();
        const qsizetype end = match.capturedEnd();
        // A line feed that ends a CR LF pair is part of that one character, not a line of its own.
        if (start > 0 && text[start - 1] == QLatin1Char('\r')) {
            searchStart = start + 1;
            continue;
        }
        const QString rest = text.sliced(end);
        if (ChatTextCharacters::trimmed(rest).isEmpty())
            return std::nullopt;
        const QString prefix = text.first(start);
        if (ChatTextCharacters::trimmed(prefix).isEmpty()) {
            searchStart = end;
            continue;
        }
        return Beat{prefix, rest};
    }
    return std::nullopt;
}

} // namespace plumora::ChatBeatSegmenter
