#pragma once

namespace plumora {

class MotivationalNoteSession;
class OverlayLayerRegistry;
class StretchReminderSession;
class WaterReminderSession;

namespace ReminderCardLayerRows {

// The note of the day's card and the water and stretch bubbles are cards over the head, each a
// layer of the stage while the stage shows it. The note goes before every other card, even beside
// a line of the head bubble; water before stretch, both after the offer to connect an app and only
// while the head bubble is quiet.
void add(OverlayLayerRegistry& layers, MotivationalNoteSession& note, WaterReminderSession& water,
         StretchReminderSession& stretch);

} // namespace ReminderCardLayerRows

} // namespace plumora
