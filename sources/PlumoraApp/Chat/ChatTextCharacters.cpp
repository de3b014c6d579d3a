#include "PlumoraApp/Chat/ChatTextCharacters.h"

#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

namespace plumora::ChatTextCharacters {

QList<qsizetype> boundaries(QStringView text)
{
    QList<qsizetype> result;
    result.append(0);
    if (text.isEmpty())
        return result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    finder.toStart();
    for (qsizetype position = finder.toNextBoundary(); position > 0; position = finder.toNextBoundary())
        result.append(position);
    if (result.last() != text.size())
        result.append(text.size());
    return result;
}

char32_t firstScalar(QStringView character)
{
    if (character.isEmpty())
        return 0;
    const QChar first = character.front();
    if (first.isHighSurrogate() && character.size() > 1 && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, character[1]);
    return first.unicode();
}

bool isWhitespace(QStringView character)
{
    return !character.isEmpty() && u_hasBinaryProperty(UChar32(firstScalar(character)), UCHAR_WHITE_SPACE);
}

bool isNewline(QStringView character)
{
    switch (firstScalar(character)) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return !character.isEmpty();
    default:
        return false;
    }
}

QString trimmed(QStringView text)
{
    const QList<qsizetype> edges = boundaries(text);
    qsizetype first = 0;
    qsizetype last = edges.size() - 1; // index of the end offset
    while (first < last && isWhitespace(text.sliced(edges[first], edges[first + 1] - edges[first])))
        ++first;
    while (last > first && isWhitespace(text.sliced(edges[last - 1], edges[last] - edges[last - 1])))
        --last;
    return text.sliced(edges[first], edges[last] - edges[first]).toString();
}

} // namespace plumora::ChatTextCharacters
