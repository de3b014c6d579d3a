#include "PlumoraApp/Menu/Pages/Settings/SettingsAccordionRows.h"

namespace plumora::SettingsAccordion {

using PlumoraMenuSurface::SettingsAccordionSection;

namespace {
struct SectionEntry
{
    SettingsAccordionSection section;
    const char* title;
    const char* icon;
};

// The signed-in group, in page order; integrations follow their availability.
constexpr SectionEntry signedInSections[] = {
    {SettingsAccordionSection::permissions, "Permissions", "lock.shield"},
    {SettingsAccordionSection::notifications, "Notifications", "bell.fill"},
    {SettingsAccordionSection::reminders, "Reminders", "alarm.fill"},
    {SettingsAccordionSection::configurations, "Configurations", "slider.horizontal.3"},
    {SettingsAccordionSection::integrations, "Integrations", "puzzlepiece.extension.fill"},
};

SettingsSectionRow makeRow(SettingsAccordionSection section, const QString& title, const QString& icon,
                           const SettingsAccordionFacts& facts)
{
    return {.section = rawValue(section),
            .title = title,
            .icon = icon,
            .showsAvatar = section == SettingsAccordionSection::user,
            .hoverID = hoverID(section),
            .isOpen = facts.expanded == section};
}
} // namespace

QString hoverID(SettingsAccordionSection section)
{
    return QStringLiteral("settings-section-") + rawValue(section);
}

bool showsFeedbackForm(const std::optional<SettingsAccordionSection>& expanded)
{
    return expanded == SettingsAccordionSection::bugReport;
}

QList<SettingsSectionRow> rows(const SettingsAccordionFacts& facts)
{
    if (showsFeedbackForm(facts.expanded))
        return {};
    QList<SettingsSectionRow> list;
    list.append(makeRow(SettingsAccordionSection::user,
                        facts.signedIn ? facts.displayName : QStringLiteral("User"), {}, facts));
    if (!facts.signedIn)
        return list;
    for (const SectionEntry& entry : signedInSections) {
        if (entry.section == SettingsAccordionSection::integrations &&
            facts.integrations == PlumoraFeatureAvailability::off)
            continue;
        list.append(
            makeRow(entry.section, QString::fromLatin1(entry.title), QString::fromLatin1(entry.icon), facts));
    }
    return list;
}

std::optional<SettingsAccordionSection>
afterHeaderTap(const std::optional<SettingsAccordionSection>& expanded, SettingsAccordionSection tapped)
{
    if (expanded == tapped)
        return std::nullopt;
    return tapped;
}

SettingsAccordionSection afterFeedbackToggle(const std::optional<SettingsAccordionSection>& expanded)
{
    return showsFeedbackForm(expanded) ? SettingsAccordionSection::user : SettingsAccordionSection::bugReport;
}

} // namespace plumora::SettingsAccordion
