#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QString>

namespace plumora::PlumoraMenuSurface {

// The panel's text fields that can hold the keyboard focus.
enum class FocusField {
    chat,
    friendChat,
    communityChat,
    friendUserID,
    displayName,
    email,
    password,
    bugReport
};
PLUMORA_JSON_TEXT_ENUM(FocusField, {FocusField::chat, "chat"}, {FocusField::friendChat, "friendChat"},
                       {FocusField::communityChat, "communityChat"},
                       {FocusField::friendUserID, "friendUserID"}, {FocusField::displayName, "displayName"},
                       {FocusField::email, "email"}, {FocusField::password, "password"},
                       {FocusField::bugReport, "bugReport"})

// The sections of the settings accordion, in their order on the page.
enum class SettingsAccordionSection {
    user,
    permissions,
    notifications,
    reminders,
    configurations,
    integrations,
    dev,
    bugReport
};
PLUMORA_JSON_TEXT_ENUM(SettingsAccordionSection, {SettingsAccordionSection::user, "user"},
                       {SettingsAccordionSection::permissions, "permissions"},
                       {SettingsAccordionSection::notifications, "notifications"},
                       {SettingsAccordionSection::reminders, "reminders"},
                       {SettingsAccordionSection::configurations, "configurations"},
                       {SettingsAccordionSection::integrations, "integrations"},
                       {SettingsAccordionSection::dev, "dev"},
                       {SettingsAccordionSection::bugReport, "bugReport"})

// The regions of the panel whose heights the surface measures.
enum class MeasuredRegion { chrome, tabContent };
PLUMORA_JSON_TEXT_ENUM(MeasuredRegion, {MeasuredRegion::chrome, "chrome"},
                       {MeasuredRegion::tabContent, "tabContent"})

} // namespace plumora::PlumoraMenuSurface
