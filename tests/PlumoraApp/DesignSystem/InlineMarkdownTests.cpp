#include "PlumoraApp/DesignSystem/InlineMarkdown.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

QString inner(const QString& text)
{
    const QString rich = InlineMarkdown::toRichText(text);
    const QString open = QStringLiteral("<span style=\"white-space: pre-wrap\">");
    EXPECT_TRUE(rich.startsWith(open) && rich.endsWith(QStringLiteral("</span>"))) << rich.toStdString();
    return rich.mid(open.size(), rich.size() - open.size() - 7);
}

TEST(InlineMarkdown, StylesInlineSyntaxOnly)
{
    struct Row
    {
        const char* name;
        QString text;
        QString rich;
    } rows[] = {
        {"emphasis", "an *odd* day", "an <i>odd</i> day"},
        {"strong", "a **big** deal", "a <b>big</b> deal"},
        {"strong with underscores", "__big__", "<b>big</b>"},
        {"strikethrough", "~~old~~ new", "<s>old</s> new"},
        {"code keeps its markers literal", "run `a*b*c`", "run <code>a*b*c</code>"},
        {"a web link", "see [the shop](https://shop.example/lamp)",
         "see <a href=\"https://shop.example/lamp\">the shop</a>"},
        {"a file link shows its label only", "[notes](file:///etc/passwd)", "notes"},
        {"a script link shows its label only", "[x](javascript:alert(1))", "x)"},
        {"headings and list markers stay", "# Title\n- item", "# Title<br/>- item"},
        {"an unclosed marker is literal", "5 * 3", "5 * 3"},
        {"underscores inside words are no emphasis", "snake_case_name", "snake_case_name"},
        {"an escaped marker is literal", "\\*not\\*", "*not*"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(inner(row.text), row.rich) << row.name;
}

TEST(InlineMarkdown, MarkupInTheTextStaysText)
{
    EXPECT_EQ(inner(QStringLiteral("<img src=file:///home/me/secret.png>")),
              "&lt;img src=file:///home/me/secret.png&gt;");
    EXPECT_EQ(inner(QStringLiteral("**<a href=\"file:///x\">y</a>**")),
              "<b>&lt;a href=&quot;file:///x&quot;&gt;y&lt;/a&gt;</b>");
    // A quote cannot end the link's attribute: such an address is no address, and its label shows.
    EXPECT_EQ(inner(QStringLiteral("[a](https://x.org/\"onmouseover=\"x)")), "a");
    EXPECT_EQ(inner(QStringLiteral("[a](https://x.org/?q=1&r=2)")),
              "<a href=\"https://x.org/?q=1&amp;r=2\">a</a>");
}

TEST(InlineMarkdown, OpensOnlyWebLinks)
{
    for (const char* link : {"https://a.org/x", "http://a.org"})
        EXPECT_TRUE(InlineMarkdown::opensLink(QUrl(QString::fromLatin1(link)))) << link;
    for (const char* link :
         {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "https:relative", ""})
        EXPECT_FALSE(InlineMarkdown::opensLink(QUrl(QString::fromLatin1(link)))) << link;
}

} // namespace
} // namespace plumora::testing
