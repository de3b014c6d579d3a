#pragma once

#include "PlumoraApp/Menu/PlumoraMenuSurfaceTypes.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

// One section row of the settings accordion: its header and whether its body shows.
struct SettingsSectionRow
{
    Q_GADGET
    QML_VALUE_TYPE(settingsSectionRow)
    // The section's raw value ("user", "permissions", ...).
    Q_PROPERTY(QString section MEMBER section CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    // The leading symbol; empty where the avatar stands instead.
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(bool showsAvatar MEMBER showsAvatar CONSTANT)
    // The hover identifier the header owns in the surface's shared hover.
    Q_PROPERTY(QString hoverID MEMBER hoverID CONSTANT)
    Q_PROPERTY(bool isOpen MEMBER isOpen CONSTANT)

public:
    QString section;
    QString title;
    QString icon;
    bool showsAvatar = false;
    QString hoverID;
    bool isOpen = false;
    bool operator==(const SettingsSectionRow&) const = default;
};

// What decides the accordion's list.
struct SettingsAccordionFacts
{
    bool signedIn = false;
    QString displayName;
    PlumoraFeatureAvailability integrations = PlumoraFeatureAvailability::enabled;
    std::optional<PlumoraMenuSurface::SettingsAccordionSection> expanded;
};

namespace SettingsAccordion {

// The hover identifier of a section's header.
QString hoverID(PlumoraMenuSurface::SettingsAccordionSection section);
// The feedback form replaces every row while it is the open "section".
bool showsFeedbackForm(const std::optional<PlumoraMenuSurface::SettingsAccordionSection>& expanded);
// The rows in page order: the user's for everyone, the signed-in group after it; none while the
// feedback form shows. A stored section that is not listed opens nothing.
QList<SettingsSectionRow> rows(const SettingsAccordionFacts& facts);

// The open section after a tap on a header: closed when it was open, else that one alone.
std::optional<PlumoraMenuSurface::SettingsAccordionSection>
afterHeaderTap(const std::optional<PlumoraMenuSurface::SettingsAccordionSection>& expanded,
               PlumoraMenuSurface::SettingsAccordionSection tapped);
// The open section after the feedback toggle: the form, or back to the user section (never to
// the one open before the form).
PlumoraMenuSurface::SettingsAccordionSection
afterFeedbackToggle(const std::optional<PlumoraMenuSurface::SettingsAccordionSection>& expanded);

} // namespace SettingsAccordion

} // namespace plumora
