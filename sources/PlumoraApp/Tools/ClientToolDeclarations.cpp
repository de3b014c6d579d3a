#include "PlumoraApp/Tools/ClientToolDeclarations.h"

namespace plumora {

namespace {

using Property = std::pair<QString, JSONSchemaProperty>;

Property text(const char* name, QString description, std::vector<QString> allowed = {})
{
    JSONSchemaProperty property{QStringLiteral("string"), std::move(description), std::nullopt};
    if (!allowed.empty())
        property.allowedValues = std::move(allowed);
    return {QString::fromLatin1(name), std::move(property)};
}

Property integer(const char* name, QString description)
{
    return {QString::fromLatin1(name),
            JSONSchemaProperty{QStringLiteral("integer"), std::move(description), {}}};
}

Property boolean(const char* name, QString description)
{
    return {QString::fromLatin1(name),
            JSONSchemaProperty{QStringLiteral("boolean"), std::move(description), {}}};
}

MacAgentToolSchema tool(const char* name, QString description, std::vector<Property> properties,
                        std::vector<QString> required)
{
    return MacAgentToolSchema{
        QString::fromLatin1(name), std::move(description),
        JSONSchemaObject{QStringLiteral("object"), std::move(properties), std::move(required)}};
}

MacAgentToolSchema musicControl()
{
    return tool(
        "music_control",
        QStringLiteral("Control Apple Music or Spotify playback or volume on the user's Mac (play a query, "
                       "play/pause, skip, set or adjust volume, mute). Use only when the user asks to "
                       "control music."),
        {text("action", QStringLiteral("The playback or volume action to perform."),
              {QStringLiteral("play_query"), QStringLiteral("play"), QStringLiteral("pause"),
               QStringLiteral("next"), QStringLiteral("previous"), QStringLiteral("set_volume"),
               QStringLiteral("adjust_volume"), QStringLiteral("mute")}),
         text("app",
              QStringLiteral("Which music app to use. Optional — defaults to whichever is running, "
                             "otherwise Apple Music."),
              {QStringLiteral("apple_music"), QStringLiteral("spotify")}),
         text("query", QStringLiteral("Search query for the track, album, artist, or playlist to play. "
                                      "Required when action is play_query.")),
         text("entityHint", QStringLiteral("Optional hint about what kind of entity the query refers to "
                                           "(e.g. track, artist, playlist).")),
         integer("volumePercent",
                 QStringLiteral("Absolute target volume from 0 to 100. Required when action is set_volume.")),
         integer("relativePercent",
                 QStringLiteral("Amount to change the volume by. Required when action is adjust_volume.")),
         text("relativeMode",
              QStringLiteral("How to apply relativePercent. Required when action is adjust_volume."),
              {QStringLiteral("increase_by_percent"), QStringLiteral("decrease_by_percent"),
               QStringLiteral("increase_points"), QStringLiteral("decrease_points")}),
         boolean("openAppIfNeeded",
                 QStringLiteral("Launch the music app if it is not already running. Defaults to true."))},
        {QStringLiteral("action")});
}

MacAgentToolSchema openBrowserSearch(const ClientToolTextHosts& hosts)
{
    return tool(
        "open_browser_search",
        QStringLiteral(
            "Open a website or run a web/YouTube search visibly in the user's browser. Use whenever the "
            "user asks to open, go to, visit, or navigate to a site or URL (pass `url`), or to look "
            "something up or run a search (pass `query`). Provide exactly one of `url` or `query`."),
        {text("url",
              QStringLiteral(
                  "A website to open directly, e.g. %1 or https://example.com; the scheme is optional "
                  "(https is assumed). Use when the user names a site rather than asking for a search. "
                  "When the user asks to open, go to or visit TikTok, to post their companion on TikTok, "
                  "or to see the community hashtag page, open https://%2/tag/fablewisp. Only do this on "
                  "an actual request, not when the word merely comes up.")
                  .arg(hosts.productSite, hosts.tiktok)),
         text("query",
              QStringLiteral("The text to search for. Use for a search, not for opening a named website.")),
         text("destination",
              QStringLiteral(
                  "Where to run the search. Defaults to web (Google). Ignored when `url` is provided."),
              {QStringLiteral("web"), QStringLiteral("youtube"), QStringLiteral("google")}),
         text("browser", QStringLiteral("Which browser to open in. Defaults to the system default browser."),
              {QStringLiteral("default"), QStringLiteral("safari"), QStringLiteral("chrome")})},
        {});
}

MacAgentToolSchema queryCalendarEvents()
{
    return tool(
        "query_calendar_events",
        QStringLiteral("Read the user's local Apple Calendar for events in a time range. Use when the user "
                       "asks about their schedule, an event, or who is speaking at an event."),
        {text("rangeStartISO", QStringLiteral("Start of the time range as an ISO 8601 date-time. Provide "
                                              "both range bounds when querying events.")),
         text("rangeEndISO", QStringLiteral("End of the time range as an ISO 8601 date-time. Provide both "
                                            "range bounds when querying events.")),
         text("query", QStringLiteral("Optional text to filter events by title, location, or notes.")),
         text(
             "intent", QStringLiteral("What the user wants. Defaults to list_events."),
             {QStringLiteral("list_events"), QStringLiteral("find_event"), QStringLiteral("speaker_lookup")}),
         boolean("includeNotes", QStringLiteral("Include event notes in the result. Defaults to false."))},
        {});
}

MacAgentToolSchema createReminder()
{
    return tool(
        "create_reminder",
        QStringLiteral("Create an entry in Apple Reminders. Use when the user says \"remind me to …\", "
                       "optionally with a due time."),
        {text("title", QStringLiteral("The reminder text.")),
         text("dueAtISO", QStringLiteral("Optional due date-time as an ISO 8601 string.")),
         boolean("openRemindersWhenDone",
                 QStringLiteral("Open the Reminders app after creating the reminder. Defaults to false."))},
        {QStringLiteral("title")});
}

MacAgentToolSchema scheduleNotification()
{
    return tool(
        "schedule_mac_notification",
        QStringLiteral("Schedule a timed local notification (a pop-up alert) with no Reminders entry. Use "
                       "when the user wants a one-off timed alert."),
        {text("title", QStringLiteral("The notification title.")),
         text("body", QStringLiteral("The notification body text.")),
         text("fireAtISO", QStringLiteral("When the notification should fire, as an ISO 8601 date-time.")),
         boolean("playSound", QStringLiteral("Play the default notification sound. Defaults to true."))},
        {QStringLiteral("title"), QStringLiteral("body"), QStringLiteral("fireAtISO")});
}

MacAgentToolSchema createJobReminder()
{
    return tool(
        "create_job_reminder",
        QStringLiteral(
            "Schedule yourself to come back and personally remind or check in on the user later: you "
            "reappear at the scheduled time and say it in your own voice (speech bubble and spoken line). "
            "Supports a one-off time, a repeating interval, or both (first fire at the time, then "
            "repeating). Use when the user wants you yourself to remind them (\"remind me at 3pm to…\", "
            "\"every 30 minutes tell me to stretch\") rather than an Apple Reminders entry "
            "(create_reminder) or a bare system alert (schedule_mac_notification). Also lists, updates "
            "and cancels these scheduled reminders."),
        {text("action",
              QStringLiteral(
                  "What to do: create schedules a new reminder, list shows the scheduled ones, update "
                  "changes one by jobId, cancel removes one by jobId."),
              {QStringLiteral("create"), QStringLiteral("list"), QStringLiteral("update"),
               QStringLiteral("cancel")}),
         text("prompt",
              QStringLiteral("What to remind the user about, phrased as the thing to deliver later. "
                             "Required for create; optional for update.")),
         text("fireAtISO",
              QStringLiteral("When to fire, as an ISO 8601 date-time. For repeating reminders this is "
                             "the first fire. Required for create unless repeatEveryMinutes is given; "
                             "optional for update.")),
         integer(
             "repeatEveryMinutes",
             QStringLiteral("Repeat interval in minutes. Omit for a one-off reminder; optional for update.")),
         text("jobId",
              QStringLiteral(
                  "The reminder's id, from a create or list result. Required for update and cancel."))},
        {QStringLiteral("action")});
}

MacAgentToolSchema openMacApp()
{
    return tool(
        "open_mac_app",
        QStringLiteral("Open a local Mac app by name. Use whenever the user asks to open or launch an "
                       "application. \"Open Calendar\" means the local Apple Calendar app, never the Google "
                       "Calendar cloud integration (that is connect_integration or use_integration)."),
        {text("appName", QStringLiteral("The display name of the Mac app to open, such as Reminders, "
                                        "Calendar, Notes, Spotify, Safari, or System Settings.")),
         boolean("activate",
                 QStringLiteral("Bring the app to the foreground after opening it. Defaults to true."))},
        {QStringLiteral("appName")});
}

MacAgentToolSchema readScreen()
{
    return tool(
        "read_screen",
        QStringLiteral("Capture the user's current screen and answer a question about what is visible. Use "
                       "when the user asks what is on their screen, asks you to look at the screen, or "
                       "refers to something visible with words like this or here."),
        {text("question", QStringLiteral("The user's question about the visible screen. Defaults to a "
                                         "general screen description."))},
        {});
}

MacAgentToolSchema browseWeb()
{
    return tool(
        "browse_web",
        QStringLiteral("Hand a web task to the in-app browser agent (research, multi-step web work, filling "
                       "pages). It works in its own browser window over minutes and reports back when done "
                       "— tell the user it's started. Use for tasks that need reading or acting on live web "
                       "pages; for a simple search the user watches, use open_browser_search."),
        {text("goal", QStringLiteral("What to accomplish, with any constraints (sites to prefer, what to "
                                     "extract, when to stop)."))},
        {QStringLiteral("goal")});
}

MacAgentToolSchema perform()
{
    return tool(
        "perform",
        QStringLiteral(
            "Act with your body on the desktop: play a reaction/emotion animation, or move around. Use it "
            "whenever your emotional tone shifts, you react to something, or the user asks you to move. It "
            "runs instantly while you keep talking — do not announce it."),
        {text("action",
              QStringLiteral("The reaction to express, or the move to make. wander strolls somewhere nearby; "
                             "return_to_spot walks back to where the user last placed you."),
              {QStringLiteral("affection"), QStringLiteral("playful"), QStringLiteral("curiosity"),
               QStringLiteral("comfort"), QStringLiteral("frustration"), QStringLiteral("surprise"),
               QStringLiteral("heartbreak"), QStringLiteral("bored"), QStringLiteral("tired"),
               QStringLiteral("hungry"), QStringLiteral("shy"), QStringLiteral("disgusted"),
               QStringLiteral("cozy"), QStringLiteral("amused"), QStringLiteral("groovy"),
               QStringLiteral("sated"), QStringLiteral("wander"), QStringLiteral("return_to_spot")})},
        {QStringLiteral("action")});
}

MacAgentToolSchema useIntegration()
{
    return tool(
        "use_integration",
        QStringLiteral(
            "Act on the user's connected cloud app integrations (Gmail, Google Calendar, Notion, GitHub, "
            "Linear, YouTube and others). Call with only `toolkit` to list that app's available actions "
            "and their parameters; then call again with `action` (the exact slug from the list) and "
            "`arguments` (a JSON object string). These may be called directly: gmail: GMAIL_FETCH_EMAILS "
            "(query, max_results), GMAIL_SEND_EMAIL (recipient_email, subject, body), "
            "GMAIL_CREATE_EMAIL_DRAFT (recipient_email, subject, body); googlecalendar: "
            "GOOGLECALENDAR_EVENTS_LIST (start_datetime, end_datetime), GOOGLECALENDAR_CREATE_EVENT "
            "(title, start_datetime, end_datetime), GOOGLECALENDAR_QUICK_ADD (text). googlecalendar is "
            "the connected cloud calendar; the local Apple Calendar is read with query_calendar_events "
            "and opened with open_mac_app."),
        {text("toolkit",
              QStringLiteral("The integration's slug, e.g. gmail, googlecalendar, notion, github, linear, "
                             "youtube.")),
         text("action",
              QStringLiteral("The exact action slug to run (e.g. GMAIL_SEND_EMAIL). Omit to list the "
                             "toolkit's available actions.")),
         text("arguments",
              QStringLiteral("The action's arguments as a JSON object string, e.g. "
                             "{\"query\": \"from:boss is:unread\"}. Omit when listing actions."))},
        {QStringLiteral("toolkit")});
}

MacAgentToolSchema connectIntegration()
{
    return tool("connect_integration",
                QStringLiteral(
                    "Begin authorizing a cloud app integration by showing its sign-in page in the browser. "
                    "Use only when the user explicitly asks to connect, link or authorize a cloud account "
                    "(Gmail, Google Calendar, Notion, GitHub, Linear, YouTube and others), or after "
                    "use_integration reported the app is not connected and the user agrees to connect "
                    "it. Not for opening an app: \"open Calendar\", or open followed by an app name, is "
                    "open_mac_app."),
                {text("toolkit",
                      QStringLiteral("The integration's slug to connect, e.g. gmail, googlecalendar, notion, "
                                     "github, linear, youtube."))},
                {QStringLiteral("toolkit")});
}

} // namespace

std::vector<MacAgentToolSchema> clientToolDeclarations(const ClientToolTextHosts& hosts)
{
    return {musicControl(),
            openBrowserSearch(hosts),
            queryCalendarEvents(),
            createReminder(),
            scheduleNotification(),
            createJobReminder(),
            openMacApp(),
            readScreen(),
            browseWeb(),
            perform(),
            useIntegration(),
            connectIntegration()};
}

} // namespace plumora
