#include "PlumoraApp/DesignSystem/PlumoraTypography.h"
#include "PlumoraApp/DesignSystem/TypographyStyles.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "TestSupport/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using PlumoraTypography::JakartaWeight;
using PlumoraTypography::Style;

struct StyleRow
{
    const char* name;
    Style style;
    JakartaWeight weight;
    int pixelSize;
};

class TypeScale : public ::testing::TestWithParam<StyleRow>
{
};

TEST_P(TypeScale, DrawsItsFaceAtItsSize)
{
    const StyleRow& row = GetParam();
    const QFont font = PlumoraTypography::font(row.style);
    EXPECT_EQ(font.family(), QString::fromLatin1(PlumoraTypography::familyName));
    EXPECT_EQ(font.weight(), PlumoraTypography::qtWeight(row.weight));
    // Pixels, as the layouts count them: a point size would grow with the screen's DPI.
    EXPECT_EQ(font.pixelSize(), row.pixelSize);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, TypeScale,
    ::testing::Values(StyleRow{"headline", Style::headline, JakartaWeight::bold, 18},
                      StyleRow{"sectionTitle", Style::sectionTitle, JakartaWeight::bold, 16},
                      StyleRow{"callout", Style::callout, JakartaWeight::semibold, 14},
                      StyleRow{"body", Style::body, JakartaWeight::regular, 13},
                      StyleRow{"bodyStrong", Style::bodyStrong, JakartaWeight::semibold, 13},
                      StyleRow{"label", Style::label, JakartaWeight::semibold, 12},
                      StyleRow{"bubble", Style::bubble, JakartaWeight::bold, 12},
                      StyleRow{"meta", Style::meta, JakartaWeight::semibold, 11},
                      StyleRow{"caption", Style::caption, JakartaWeight::regular, 11},
                      StyleRow{"micro", Style::micro, JakartaWeight::semibold, 10},
                      StyleRow{"eyebrow", Style::eyebrow, JakartaWeight::semibold, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TypeScaleStyles, SectionTitleIsTheBoldFaceLikeSectionTitleBold)
{
    EXPECT_EQ(PlumoraTypography::font(Style::sectionTitle), PlumoraTypography::font(Style::sectionTitleBold));
    TypographyStyles styles;
    EXPECT_EQ(styles.sectionTitle(), styles.sectionTitleBold());
}

TEST(TypefaceWeights, MapEveryQtWeightToOneOfThreeFaces)
{
    const std::vector<std::pair<int, JakartaWeight>> rows{
        {QFont::Thin, JakartaWeight::regular},    {QFont::ExtraLight, JakartaWeight::regular},
        {QFont::Light, JakartaWeight::regular},   {QFont::Normal, JakartaWeight::regular},
        {QFont::Medium, JakartaWeight::semibold}, {QFont::DemiBold, JakartaWeight::semibold},
        {QFont::Bold, JakartaWeight::bold},       {QFont::ExtraBold, JakartaWeight::bold},
        {QFont::Black, JakartaWeight::bold},      {650, JakartaWeight::regular},
    };
    for (const auto& [weight, face] : rows)
        EXPECT_EQ(PlumoraTypography::jakartaWeight(weight), face) << "weight " << weight;
    EXPECT_EQ(PlumoraTypography::rounded(11, QFont::Medium).weight(), QFont::DemiBold);
}

// A bundle folder holding copies of the committed faces where a case puts them.
class TypefaceRegistrationTest : public ::testing::Test
{
protected:
    void placeFaces(const QString& subfolder)
    {
        QDir(m_folder.path()).mkpath(subfolder.isEmpty() ? QStringLiteral(".") : subfolder);
        for (const char* face :
             {"PlusJakartaSans-Regular", "PlusJakartaSans-SemiBold", "PlusJakartaSans-Bold"}) {
            const QString name = QString::fromLatin1(face) + QStringLiteral(".ttf");
            const QString target = subfolder.isEmpty() ? name : subfolder + QLatin1Char('/') + name;
            ASSERT_TRUE(QFile::copy(testing::sourcePath(QStringLiteral("resources/Fonts/") + name),
                                    m_folder.filePath(target)));
        }
    }
    TypefaceRegistration makeRegistration()
    {
        return TypefaceRegistration(
            ResourceBundle(m_folder.path()),
            [this](const QString& path) {
                m_added.append(QDir(m_folder.path()).relativeFilePath(path));
                return QFontDatabase::addApplicationFont(path);
            },
            [this](const QString& line) { m_printed.append(line); });
    }

    QTemporaryDir m_folder;
    QStringList m_added;
    QStringList m_printed;
};

TEST_F(TypefaceRegistrationTest, RegistersTheFacesFromFontsOnceAndTheFamilyBecomesAvailable)
{
    placeFaces(QStringLiteral("Fonts"));
    TypefaceRegistration registration = makeRegistration();
    registration.ensureRegistered();
    registration.ensureRegistered();
    EXPECT_EQ(m_added, QStringList({"Fonts/PlusJakartaSans-Regular.ttf", "Fonts/PlusJakartaSans-SemiBold.ttf",
                                    "Fonts/PlusJakartaSans-Bold.ttf"}));
    EXPECT_TRUE(m_printed.isEmpty());
    EXPECT_TRUE(QFontDatabase::families().contains("Plus Jakarta Sans"));
    const QStringList styles = QFontDatabase::styles("Plus Jakarta Sans");
    EXPECT_TRUE(styles.contains("Bold")) << styles.join(',').toStdString();
}

TEST_F(TypefaceRegistrationTest, FindsTheFacesAtTheTopLevelWhenFontsHasNone)
{
    placeFaces(QString());
    TypefaceRegistration registration = makeRegistration();
    registration.ensureRegistered();
    EXPECT_EQ(m_added.size(), 3);
    EXPECT_TRUE(m_added.first().startsWith("PlusJakartaSans-")) << m_added.first().toStdString();
}

TEST_F(TypefaceRegistrationTest, AMissingFileIsReportedOnceAndNothingIsRegistered)
{
    TypefaceRegistration registration = makeRegistration();
    registration.ensureRegistered();
    registration.ensureRegistered();
    EXPECT_TRUE(m_added.isEmpty());
    ASSERT_EQ(m_printed.size(), 3);
    EXPECT_EQ(m_printed.first(), "[PlumoraTypography] PlusJakartaSans-Regular.ttf not found in bundle.");
}

TEST_F(TypefaceRegistrationTest, AFileThatIsNoFontReportsTheFailedRegistration)
{
    QDir(m_folder.path()).mkpath("Fonts");
    QFile bogus(m_folder.filePath("Fonts/PlusJakartaSans-Bold.ttf"));
    ASSERT_TRUE(bogus.open(QIODevice::WriteOnly));
    bogus.write("not a font");
    bogus.close();
    TypefaceRegistration registration = makeRegistration();
    registration.ensureRegistered();
    ASSERT_EQ(m_printed.size(), 3);
    EXPECT_TRUE(m_printed.last().startsWith("[PlumoraTypography] Font registration failed: "))
        << m_printed.last().toStdString();
}

} // namespace
} // namespace plumora
