#include "PlumoraApp/Chat/ChatTextCharacters.h"

#include <QTextBoundaryFinder>

#include <algorithm>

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

QString leading(QStringView text, qsizetype maximum)
{
    // Each character takes at least one UTF-16 unit, so a text this short cannot be over.
    if (text.size() <= maximum)
        return text.toString();
    // The boundary finder works over all it is given at once, so it is given a window: the
    // boundaries inside one are those of the whole text, but for the window's own end. A
    // window holding fewer characters than wanted grows, up to the whole text.
    for (qsizetype window = 8 * maximum + 8;; window *= 2) {
        const QStringView part = text.first(std::min(window, text.size()));
        const bool whole = part.size() == text.size();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, part.data(), part.size());
        finder.toStart();
        qsizetype end = 0;
        qsizetype counted = 0;
        for (qsizetype next = finder.toNextBoundary(); next > 0 && counted < maximum;
             next = finder.toNextBoundary(), ++counted)
            end = next;
        if (counted == maximum && (end < part.size() || whole))
            return end >= text.size() ? text.toString() : text.first(end).toString() + QChar(0x2026);
        if (whole)
            return text.toString();
    }
}

} // namespace plumora::ChatTextCharacters
