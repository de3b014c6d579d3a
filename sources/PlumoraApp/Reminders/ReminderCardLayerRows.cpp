#include "PlumoraApp/Reminders/ReminderCardLayerRows.h"

#include "PlumoraApp/Reminders/MotivationalNoteSession.h"
#include "PlumoraApp/Reminders/StretchReminderSession.h"
#include "PlumoraApp/Reminders/WaterReminderSession.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::ReminderCardLayerRows {

namespace {

// The cards share the stage's twelfth layer, lettered in the order the stage lists them.
OverlayLayerRegistration card(const char* name, const char* listNumber, double zIndex,
                              OverlayHeadCard headCard, const char* file, QObject& model)
{
    return {.place = OverlayLayerPlace::stage,
            .name = QString::fromUtf8(name),
            .listNumber = QString::fromUtf8(listNumber),
            .zIndex = zIndex,
            .hits = OverlayLayerHits::on,
            .owner = QStringLiteral("reminders"),
            .file = QStringLiteral("qrc:/qt/qml/Plumora/Reminders/") + QString::fromUtf8(file),
            .model = &model,
            .headCard = headCard};
}

} // namespace

void add(OverlayLayerRegistry& layers, MotivationalNoteSession& note, WaterReminderSession& water,
         StretchReminderSession& stretch)
{
    layers.add(card("motivationalNoteBubble", "12a", 10, {.priority = 4, .givesWayToHeadLine = false},
                    "MotivationalNoteCardLayer.qml", note),
               note, &MotivationalNoteSession::phaseChanged, &MotivationalNoteSession::presenting);
    layers.add(card("waterReminderBubble", "12c", 9, {.priority = 2}, "WaterReminderBubbleLayer.qml", water),
               water, &WaterReminderSession::phaseChanged, &WaterReminderSession::confirming);
    layers.add(
        card("stretchReminderBubble", "12d", 9, {.priority = 1}, "StretchReminderBubbleLayer.qml", stretch),
        stretch, &StretchReminderSession::phaseChanged, &StretchReminderSession::confirming);
}

} // namespace plumora::ReminderCardLayerRows
