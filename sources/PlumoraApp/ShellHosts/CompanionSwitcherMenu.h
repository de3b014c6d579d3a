#pragma once

#include <QString>

#include <vector>

namespace plumora {

// The companions the tray's menu offers to switch to. The model's activation part implements it.
class CompanionSwitcherMenu
{
public:
    virtual ~CompanionSwitcherMenu() = default;

    struct Choice
    {
        QString companionID;
        QString displayName;
        // The companion on screen now.
        bool active = false;
    };

    // The companions a user may choose, in the menu's order; empty while none can be switched to.
    virtual std::vector<Choice> companionChoices() const = 0;
    // No companion change runs now.
    virtual bool companionSwitchAvailable() const = 0;
    virtual void chooseCompanion(const QString& companionID) = 0;
    // The developer's way to open the companion selector island over the desktop, offered only
    // in developer mode until a desktop control opens it.
    virtual bool companionSelectorEntryOffered() const = 0;
    virtual void presentCompanionSelector() = 0;
};

} // namespace plumora
