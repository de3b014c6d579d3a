#pragma once

namespace plumora {

class FriendEmojiSendMotionOverlayModel;
class OverlayLayerRegistry;

namespace FriendEmojiCourierLayerRow {

// The companion carrying a sent emoji away and back is a layer of the stage, mounted while the
// motion runs.
void add(OverlayLayerRegistry& layers, FriendEmojiSendMotionOverlayModel& motion);

} // namespace FriendEmojiCourierLayerRow

} // namespace plumora
