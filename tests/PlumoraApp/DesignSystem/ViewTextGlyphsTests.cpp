#include "PlumoraApp/DesignSystem/PlumoraTypography.h"
#include "TestSupport/Fixtures.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRawFont>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace plumora {
namespace {

// Emoji come from the system's colour emoji font, never from the typeface.
bool drawnByTheEmojiFont(char32_t codePoint)
{
    return codePoint >= 0x1F000;
}

// Characters of the views' translated literals that the given face has no glyph for, each named
// with the view and text it appears in.
QStringList viewTextCharactersMissingFrom(const QRawFont& face)
{
    static const QRegularExpression literal(R"re(qsTr\(\s*"((?:[^"\\]|\\.)*)")re");
    QStringList missing;
    QDirIterator files(testing::sourcePath("sources"), {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto matches = literal.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext()) {
            const QString text = matches.next().captured(1);
            for (const char32_t codePoint : text.toUcs4()) {
                if (codePoint < 0x80 || drawnByTheEmojiFont(codePoint) || face.supportsCharacter(codePoint))
                    continue;
                missing << QStringLiteral("U+%1 in \"%2\" (%3)")
                               .arg(uint(codePoint), 4, 16, QLatin1Char('0'))
                               .arg(text, QFileInfo(file.fileName()).fileName());
            }
        }
    }
    return missing;
}

// A character the typeface lacks falls back to whatever the machine has installed, and on a
// machine with none of them it is drawn as a missing-glyph box.
TEST(ViewTextGlyphs, EveryCharacterTheViewsWriteIsInTheBundledTypeface)
{
    for (const auto weight :
         {PlumoraTypography::JakartaWeight::regular, PlumoraTypography::JakartaWeight::semibold,
          PlumoraTypography::JakartaWeight::bold}) {
        const QString file = PlumoraTypography::faceFileName(weight);
        const QRawFont face(testing::sourcePath(QStringLiteral("resources/Fonts/%1.ttf").arg(file)), 12);
        ASSERT_TRUE(face.isValid()) << file.toStdString();
        const QStringList missing = viewTextCharactersMissingFrom(face);
        EXPECT_TRUE(missing.isEmpty()) << file.toStdString() << ": " << missing.join(", ").toStdString();
    }
}

} // namespace
} // namespace plumora
