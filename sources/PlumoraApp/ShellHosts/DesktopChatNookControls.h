#pragma once

#include <QtGlobal>

namespace plumora {

// What opening or closing the desktop chat needs of the model: its state and the desktop
// interaction controller's two calls. The model's parts implement it; the shell calls it when
// the chat nook is toggled.
class DesktopChatNookControls
{
public:
    virtual ~DesktopChatNookControls();

    // Whether the desktop chat composer is open.
    virtual bool desktopChatExpanded() const = 0;
    // Hides the companion's action menu; with `preservingChatComposer` false it also closes the
    // desktop chat.
    virtual void dismissDesktopActionMenu(bool preservingChatComposer) = 0;
    // Opens the desktop chat composer next to the companion.
    virtual void openDesktopChatComposer() = 0;
    // The chat control takes the keyboard focus at each change of the token.
    virtual quint64 desktopChatFocusToken() const = 0;
    virtual void setDesktopChatFocusToken(quint64 token) = 0;
};

} // namespace plumora
