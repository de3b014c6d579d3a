#pragma once

#include "PlumoraApp/Chat/DesktopChatAttachment.h"

#include <vector>

namespace plumora {

// The attachments waiting to go with the next message, as the desktop chat model keeps them.
class DesktopChatPendingAttachments
{
public:
    virtual ~DesktopChatPendingAttachments() = default;
    virtual const std::vector<DesktopChatAttachment>& desktopChatAttachments() const = 0;
    virtual void setDesktopChatAttachments(std::vector<DesktopChatAttachment> attachments) = 0;
};

} // namespace plumora
