#include "PlumoraApp/DesignSystem/TypographyStyles.h"

#include "PlumoraApp/DesignSystem/PlumoraTypography.h"

namespace plumora {

using PlumoraTypography::Style;

TypographyStyles::TypographyStyles(QObject* parent) : QObject(parent) {}

QFont TypographyStyles::headline() const
{
    return PlumoraTypography::font(Style::headline);
}
QFont TypographyStyles::sectionTitle() const
{
    return PlumoraTypography::font(Style::sectionTitle);
}
QFont TypographyStyles::sectionTitleBold() const
{
    return PlumoraTypography::font(Style::sectionTitleBold);
}
QFont TypographyStyles::callout() const
{
    return PlumoraTypography::font(Style::callout);
}
QFont TypographyStyles::body() const
{
    return PlumoraTypography::font(Style::body);
}
QFont TypographyStyles::bodyStrong() const
{
    return PlumoraTypography::font(Style::bodyStrong);
}
QFont TypographyStyles::label() const
{
    return PlumoraTypography::font(Style::label);
}
QFont TypographyStyles::bubble() const
{
    return PlumoraTypography::font(Style::bubble);
}
QFont TypographyStyles::meta() const
{
    return PlumoraTypography::font(Style::meta);
}
QFont TypographyStyles::caption() const
{
    return PlumoraTypography::font(Style::caption);
}
QFont TypographyStyles::micro() const
{
    return PlumoraTypography::font(Style::micro);
}
QFont TypographyStyles::eyebrow() const
{
    return PlumoraTypography::font(Style::eyebrow);
}

QFont TypographyStyles::rounded(qreal pixelSize, int weight) const
{
    return PlumoraTypography::rounded(pixelSize, weight);
}

} // namespace plumora
