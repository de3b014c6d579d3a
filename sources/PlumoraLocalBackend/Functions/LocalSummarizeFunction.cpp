#include "PlumoraLocalBackend/Functions/LocalSummarizeFunction.h"

#include "PlumoraLocalBackend/Functions/Chat/LocalChatSummary.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <vector>

namespace plumora {

namespace {

// Bounds in characters: the summary goes into every later prompt.
constexpr qsizetype maxPointLength = 160;
constexpr qsizetype maxUserTextLength = 600;

struct Turn
{
    bool fromUser = true;
    QString text;
};

std::vector<Turn> turnsOf(const QString& messagesText)
{
    static const QString userPrefix = QStringLiteral("User:");
    static const QString assistantPrefix = QStringLiteral("Assistant:");
    std::vector<Turn> turns;
    for (const QString& line : messagesText.split(u'\n')) {
        if (line.startsWith(userPrefix))
            turns.push_back({true, line.mid(userPrefix.size())});
        else if (line.startsWith(assistantPrefix))
            turns.push_back({false, line.mid(assistantPrefix.size())});
        else if (!turns.empty())
            turns.back().text += u' ' + line;
        else
            turns.push_back({true, line});
    }
    for (Turn& turn : turns)
        turn.text = turn.text.simplified();
    return turns;
}

// At most `limit` characters, cut where a character ends (never inside a surrogate pair or a
// combined character).
QString cut(const QString& text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(limit);
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    return text.left(graphemes.position()).trimmed() + QStringLiteral("…");
}

QString firstSentence(const QString& text)
{
    QTextBoundaryFinder sentences(QTextBoundaryFinder::Sentence, text);
    const qsizetype end = sentences.toNextBoundary();
    return cut(text.left(end > 0 ? end : text.size()).trimmed(), maxPointLength);
}

} // namespace

QString localConversationSummary(const QString& messagesText)
{
    QStringList userPoints;
    QString lastReply;
    for (const Turn& turn : turnsOf(messagesText)) {
        if (turn.text.isEmpty())
            continue;
        if (turn.fromUser)
            userPoints.push_back(firstSentence(turn.text));
        else
            lastReply = firstSentence(turn.text);
    }
    // The newest lines matter most: the oldest go first when the points do not fit.
    qsizetype length = 0;
    qsizetype first = userPoints.size();
    while (first > 0 && length + userPoints[first - 1].size() <= maxUserTextLength) {
        --first;
        length += userPoints[first].size();
    }
    QStringList lines;
    if (first < userPoints.size())
        lines.push_back(QStringLiteral("The user said: ") +
                        userPoints.mid(first).join(QStringLiteral(" / ")));
    if (!lastReply.isEmpty())
        lines.push_back(QStringLiteral("The companion last said: ") + lastReply);
    return lines.join(u'\n');
}

LocalFunctions::Handler localSummarizeFunction(LocalChatModel& model, QNetworkAccessManager& network,
                                               Clock& clock)
{
    return [&model, &network, &clock](LocalRequest request, LocalCaller caller) -> QCoro::Task<LocalReply> {
        if (std::optional<LocalReply> refusal = LocalFunctions::refuseAnonymous(caller))
            co_return std::move(*refusal);
        const Json body = request.jsonOrNull();
        const auto text = body.is_object() ? body.find("messages_text") : body.end();
        if (!body.is_object() || text == body.end() || !text->is_string())
            co_return LocalFunctions::failure(400, "bad_request",
                                              QStringLiteral("messages_text must be a text."));
        const QString messagesText = QString::fromStdString(text->get<std::string>());
        // Built first: a text without words is refused before any model is asked.
        const QString extracted = localConversationSummary(messagesText);
        if (extracted.isEmpty())
            co_return LocalFunctions::failure(400, "bad_request",
                                              QStringLiteral("There is nothing to summarise."));
        const std::optional<QString> summarised =
            co_await localChatSummary(model, network, clock, messagesText);
        co_return LocalReply::json({{"summary", summarised.value_or(extracted)}});
    };
}

} // namespace plumora
