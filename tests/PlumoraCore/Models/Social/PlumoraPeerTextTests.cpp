#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "TestSupport/QtPrinters.h"

#include <QTextLayout>

#include <gtest/gtest.h>

#include <vector>

namespace plumora::testing {
namespace {

// Where each character of `text` starts on its line, as Qt lays the line out: the order a
// person reads them in.
std::vector<qreal> startsOnTheLine(const QString& text)
{
    QTextLayout layout(text);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(10000);
    layout.endLayout();
    std::vector<qreal> starts;
    for (int position = 0; position < text.size(); ++position)
        starts.push_back(line.cursorToX(position));
    return starts;
}

// Whether the characters of `word` show left to right, one after the other, where they stand in
// `shown`.
bool readsLeftToRight(const QString& shown, const QString& word)
{
    const qsizetype at = shown.indexOf(word);
    if (at < 0)
        return false;
    const std::vector<qreal> starts = startsOnTheLine(shown);
    for (qsizetype i = at + 1; i < at + word.size(); ++i)
        if (starts[std::size_t(i)] <= starts[std::size_t(i - 1)])
            return false;
    return true;
}

struct ShownCase
{
    const char* name;
    QString written;
    // A word of it that must read left to right as written.
    QString word;
};

// What another person typed to turn their words around no longer does, in a name alone or
// inside the program's own sentence.
TEST(PeerText, NothingAPersonTypesTurnsTheirWordsAround)
{
    const std::vector<ShownCase> cases = {
        {"a right-to-left override", QStringLiteral("\u202Eevil"), QStringLiteral("evil")},
        {"an override ended early by a pop", QStringLiteral("\u202Eevil\u202C"), QStringLiteral("evil")},
        {"a right-to-left embedding", QStringLiteral("\u202Bevil"), QStringLiteral("evil")},
        {"an isolate of their own left open", QStringLiteral("\u2067evil"), QStringLiteral("evil")},
        {"a pop that would close the program's isolate", QStringLiteral("\u2069\u202Eevil"),
         QStringLiteral("evil")},
    };
    ASSERT_FALSE(readsLeftToRight(cases.front().written, cases.front().word)) << "Qt turns no words around";
    for (const ShownCase& row : cases) {
        SCOPED_TRACE(row.name);
        const QString shown = PlumoraPeerText::shown(row.written);
        EXPECT_TRUE(readsLeftToRight(shown, row.word));
        // The program's words after the name stay after it, in their own order.
        const QString sentence = shown + QStringLiteral(" sent you a gift");
        EXPECT_TRUE(readsLeftToRight(sentence, QStringLiteral("sent you a gift")));
        const std::vector<qreal> starts = startsOnTheLine(sentence);
        EXPECT_GT(starts[std::size_t(sentence.indexOf(QStringLiteral(" sent")) + 1)],
                  starts[std::size_t(sentence.indexOf(row.word))]);
    }
    // Marks that only lean neutral characters are the person's to keep.
    EXPECT_TRUE(PlumoraPeerText::shown(QStringLiteral("a\u200Fb")).contains(u'\u200F'));
}

TEST(PeerText, ATextLongerThanTheLimitIsCutBetweenCharacters)
{
    const QString emoji = QStringLiteral("🙂");
    struct CutCase
    {
        const char* name;
        QString written;
        qsizetype limit;
        QString shownInside;
    };
    const std::vector<CutCase> cases = {
        {"within the limit", QStringLiteral("abc"), 3, QStringLiteral("abc")},
        {"one over", QStringLiteral("abcd"), 3, QStringLiteral("abc…")},
        {"a pair of surrogates is one character", emoji.repeated(4), 3, emoji.repeated(3) + u'…'},
        {"fifteen megabytes", QString(15 * 1024 * 1024, u'x'), 4000, QString(4000, u'x') + u'…'},
    };
    for (const CutCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PlumoraPeerText::shown(row.written, row.limit),
                  QChar(u'\u2068') + row.shownInside + QChar(u'\u2069'));
    }
}

} // namespace
} // namespace plumora::testing
