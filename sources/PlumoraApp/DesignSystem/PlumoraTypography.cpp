#include "PlumoraApp/DesignSystem/PlumoraTypography.h"

#include "PlumoraAppSupport/ResourceBundle.h"

#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <cstdio>

namespace plumora {

namespace PlumoraTypography {

QString faceFileName(JakartaWeight weight)
{
    switch (weight) {
    case JakartaWeight::regular:
        return QStringLiteral("PlusJakartaSans-Regular");
    case JakartaWeight::semibold:
        return QStringLiteral("PlusJakartaSans-SemiBold");
    case JakartaWeight::bold:
        return QStringLiteral("PlusJakartaSans-Bold");
    }
    return {};
}

QFont::Weight qtWeight(JakartaWeight weight)
{
    switch (weight) {
    case JakartaWeight::regular:
        return QFont::Normal;
    case JakartaWeight::semibold:
        return QFont::DemiBold;
    case JakartaWeight::bold:
        return QFont::Bold;
    }
    return QFont::Normal;
}

JakartaWeight jakartaWeight(int weight)
{
    if (weight == QFont::Bold || weight == QFont::ExtraBold || weight == QFont::Black)
        return JakartaWeight::bold;
    if (weight == QFont::DemiBold || weight == QFont::Medium)
        return JakartaWeight::semibold;
    return JakartaWeight::regular;
}

StyleLook styleLook(Style style)
{
    using W = JakartaWeight;
    switch (style) {
    case Style::headline:
        return {W::bold, 18};
    case Style::sectionTitle:
    case Style::sectionTitleBold:
        return {W::bold, 16};
    case Style::callout:
        return {W::semibold, 14};
    case Style::body:
        return {W::regular, 13};
    case Style::bodyStrong:
        return {W::semibold, 13};
    case Style::label:
        return {W::semibold, 12};
    case Style::bubble:
        return {W::bold, 12};
    case Style::meta:
        return {W::semibold, 11};
    case Style::caption:
        return {W::regular, 11};
    case Style::micro:
        return {W::semibold, 10};
    case Style::eyebrow:
        return {W::semibold, 9};
    }
    return {W::regular, 13};
}

namespace {

QFont faceFont(JakartaWeight weight, qreal pixelSize)
{
    QFont result(QString::fromLatin1(familyName));
    result.setPixelSize(std::max(1, qRound(pixelSize)));
    result.setWeight(qtWeight(weight));
    return result;
}

TypefaceRegistration& processRegistration()
{
    // Made at the first registration, which is when the bundle is first needed.
    static TypefaceRegistration registration(
        PlumoraAppResourceBundle::bundle(),
        [](const QString& path) { return QFontDatabase::addApplicationFont(path); },
        [](const QString& line) {
            std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
            std::fflush(stdout);
        });
    return registration;
}

} // namespace

QFont font(Style style)
{
    ensureRegistered();
    return unregisteredFont(style);
}

QFont unregisteredFont(Style style)
{
    const StyleLook look = styleLook(style);
    return faceFont(look.weight, look.pixelSize);
}

QFont rounded(qreal pixelSize, int weight)
{
    ensureRegistered();
    return faceFont(jakartaWeight(weight), pixelSize);
}

void ensureRegistered()
{
    processRegistration().ensureRegistered();
}

} // namespace PlumoraTypography

TypefaceRegistration::TypefaceRegistration(ResourceBundle bundle, AddFont addFont, Print print)
    : m_bundle(std::move(bundle)), m_addFont(std::move(addFont)), m_print(std::move(print))
{
}

void TypefaceRegistration::ensureRegistered()
{
    std::call_once(m_once, [this] { registerFaces(); });
}

void TypefaceRegistration::registerFaces()
{
    using PlumoraTypography::JakartaWeight;
    constexpr std::array faces{JakartaWeight::regular, JakartaWeight::semibold, JakartaWeight::bold};
    for (const JakartaWeight face : faces) {
        const QString name = PlumoraTypography::faceFileName(face);
        std::optional<QString> path = m_bundle.filePath(name, QStringLiteral("ttf"), QStringLiteral("Fonts"));
        if (!path)
            path = m_bundle.filePath(name, QStringLiteral("ttf"));
        if (!path) {
            m_print(QStringLiteral("[PlumoraTypography] %1.ttf not found in bundle.").arg(name));
            continue;
        }
        ++m_filesRegistered;
        if (m_addFont(*path) < 0)
            m_print(QStringLiteral(
                        "[PlumoraTypography] Font registration failed: %1 could not be read as a font.")
                        .arg(*path));
    }
}

} // namespace plumora
