#include "PlumoraApp/Chat/ChatFreeSentenceSegmenter.h"

#include "PlumoraApp/Chat/ChatTextCharacters.h"

namespace plumora::ChatFreeSentenceSegmenter {

namespace {

bool isSentenceTerminator(QStringView character)
{
    return character == u"." || character == u"!" || character == u"?";
}

} // namespace

std::optional<qsizetype> firstSentenceBoundaryIndex(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QList<qsizetype> edges = ChatTextCharacters::boundaries(text);
    const qsizetype characterCount = edges.size() - 1;
    int nonWhitespace = 0;
    for (qsizetype index = 0; index < characterCount; ++index) {
        const QStringView character = QStringView(text).sliced(edges[index], edges[index + 1] - edges[index]);
        if (!ChatTextCharacters::isWhitespace(character))
            ++nonWhitespace;
        if (nonWhitespace < minimumSentenceCharacters)
            continue;
        if (ChatTextCharacters::isNewline(character))
            return edges[index + 1];
        if (isSentenceTerminator(character)) {
            if (index + 1 == characterCount)
                return edges[index + 1];
            const QStringView next =
                QStringView(text).sliced(edges[index + 1], edges[index + 2] - edges[index + 1]);
            if (ChatTextCharacters::isWhitespace(next))
                return edges[index + 1];
        }
    }
    return std::nullopt;
}

} // namespace plumora::ChatFreeSentenceSegmenter
