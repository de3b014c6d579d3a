#pragma once

namespace plumora {

// Whether the chat offers attachments, as the settings answer it from the feature flags.
class ChatAttachmentsFlag
{
public:
    virtual ~ChatAttachmentsFlag() = default;
    // The `chatAttachments` feature is "enabled".
    virtual bool chatAttachmentsEnabled() const = 0;
};

} // namespace plumora
