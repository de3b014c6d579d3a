#include "PlumoraApp/DesignSystem/SymbolImages.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperRuntimeTiles.h"
#include "TestSupport/Fixtures.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace plumora {
namespace {

ResourceBundle shippedResources()
{
    return ResourceBundle(testing::sourcePath("resources"));
}

// Symbol names the views name literally: `systemImage: "…"`, `symbolName: "…"`, a dotted
// `icon: "…"` or `symbol: "…"` (ternaries included), `PlumoraSymbols.source("…"` and the `name`
// of a `PlumoraSymbol { }`.
QSet<QString> referencedSymbolNames()
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(R"re((?:systemImage|symbolName)\s*:\s*"([^"]+)")re"),
        QRegularExpression(R"re(PlumoraSymbols\.source\(\s*"([^"]+)")re"),
        QRegularExpression(R"re(PlumoraSymbol\s*\{[^{}]*?\bname\s*:\s*"([^"]+)")re"),
        QRegularExpression(R"re(\b(?:icon|symbol)\s*:[^\n"]*"([a-z0-9]+(?:\.[a-z0-9]+)+)")re"),
        QRegularExpression(
            R"re(\b(?:icon|symbol)\s*:[^\n]*\?\s*"[^"]*"\s*:\s*"([a-z0-9]+(?:\.[a-z0-9]+)*)")re"),
    };
    QSet<QString> names;
    QDirIterator files(testing::sourcePath("sources"), {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpression& pattern : patterns) {
            auto matches = pattern.globalMatch(text);
            while (matches.hasNext())
                names.insert(matches.next().captured(1));
        }
    }
    return names;
}

// Symbol names the C++ presentation builders give the views: `.symbol = QStringLiteral("…")` and
// its kin in designated initialisers.
QSet<QString> presentedSymbolNames()
{
    static const QRegularExpression pattern(
        R"re(\.(?:symbol|symbolName|systemImage|icon)\s*=\s*QStringLiteral\(\s*"([a-z0-9.]+)"\s*\))re");
    QSet<QString> names;
    QDirIterator files(testing::sourcePath("sources"), {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto matches = pattern.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext())
            names.insert(matches.next().captured(1));
    }
    return names;
}

TEST(SymbolGlyphs, EverySymbolTheViewsNameHasAGlyph)
{
    const ResourceBundle bundle = shippedResources();
    for (const QString& name : referencedSymbolNames() + presentedSymbolNames())
        EXPECT_TRUE(bundle.filePath(name, "svg", "Symbols").has_value())
            << name.toStdString() << ".svg is missing";
    EXPECT_TRUE(bundle.filePath(SymbolImages::fallbackName, "svg", "Symbols").has_value());
}

// The developer card's tiles name their symbols in a C++ table.
TEST(SymbolGlyphs, EveryDeveloperTileSymbolHasAGlyph)
{
    const ResourceBundle bundle = shippedResources();
    for (const DeveloperRuntimeTileRow& row : developerRuntimeTiles)
        EXPECT_TRUE(bundle.filePath(QString::fromLatin1(row.icon), "svg", "Symbols").has_value())
            << row.icon << ".svg is missing";
}

TEST(SymbolGlyphs, AnUnknownNameDrawsTheFallbackAndIsRecordedOnce)
{
    SymbolImages images(shippedResources());
    EXPECT_TRUE(images.source("envelope.fill").toLocalFile().endsWith("Symbols/envelope.fill.svg"));
    const QUrl unknown = images.source("no.such.symbol");
    EXPECT_TRUE(unknown.toLocalFile().endsWith("Symbols/fallback.svg")) << unknown.toString().toStdString();
    images.source("no.such.symbol");
    EXPECT_EQ(images.unknownNames(), QSet<QString>({"no.such.symbol"}));
    EXPECT_TRUE(images.source("../Fonts/OFL").toLocalFile().endsWith("Symbols/fallback.svg"));
}

TEST(SymbolGlyphs, AreDrawnInTheRequestedColourOnly)
{
    SymbolImageProvider provider(shippedResources());
    QSize size;
    const QImage image = provider.requestImage("ff0a85ff/envelope.fill", &size, QSize(36, 36));
    EXPECT_EQ(size, QSize(36, 36));
    // Inside the envelope's body, below the flap's stroke.
    EXPECT_EQ(image.pixelColor(6, 24), QColor(0x0a, 0x85, 0xff));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

// The e-mail tile's envelope: the flap's white stroke is a gap in the tinted body, so the glyph
// reads as an envelope rather than a blank rectangle.
TEST(SymbolGlyphs, WhiteDetailsAreHolesInTheTint)
{
    SymbolImageProvider provider(shippedResources());
    QSize size;
    const QImage image = provider.requestImage("ff0c1437/envelope.fill", &size, QSize(36, 36));
    const QColor body = image.pixelColor(6, 24);
    EXPECT_EQ(body, QColor(0x0c, 0x14, 0x37));
    // The flap's point (9, 10.2 in the 18-unit glyph) and a point along its left stroke.
    for (const QPoint flap : {QPoint(18, 20), QPoint(11, 15)})
        EXPECT_LT(image.pixelColor(flap).alpha(), 64) << flap.x() << "," << flap.y();
}

TEST(SymbolGlyphs, TheViewsAddressCarriesNameAndColour)
{
    SymbolImageSource source(nullptr);
    EXPECT_EQ(source.source("chevron.right", QColor(255, 0, 0)).toString(),
              "image://plumora-symbol/ffff0000/chevron.right");
    // No name is no symbol, not an unknown one drawn as the fallback.
    EXPECT_TRUE(source.source("", QColor(255, 0, 0)).isEmpty());
}

TEST(SymbolGlyphs, EveryGeneratedPacksPreviewSymbolHasAGlyph)
{
    // The pack generator's default, then each description's own choice.
    QSet<QString> names{QStringLiteral("face.smiling")};
    QDirIterator files(testing::sourcePath("tools/packgen/descriptions"), {"*.json"}, QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QJsonObject description = QJsonDocument::fromJson(file.readAll()).object();
        if (description.contains(QStringLiteral("previewSymbolName")))
            names.insert(description.value(QStringLiteral("previewSymbolName")).toString());
    }
    const ResourceBundle bundle = shippedResources();
    for (const QString& name : names)
        EXPECT_TRUE(bundle.filePath(name, "svg", "Symbols").has_value())
            << name.toStdString() << ".svg is missing";
}

} // namespace
} // namespace plumora
