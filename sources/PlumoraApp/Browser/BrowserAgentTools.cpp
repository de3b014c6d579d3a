#include "PlumoraApp/Browser/BrowserAgentTools.h"

#include <QJsonObject>

#include <initializer_list>
#include <utility>

namespace plumora {

namespace {

struct Property
{
    const char* name;
    const char* type;
    QString description;
    QStringList choices = {};
};

Property text(const char* name, QString description)
{
    return {name, "string", std::move(description)};
}

Property number(const char* name, QString description)
{
    return {name, "number", std::move(description)};
}

QJsonObject tool(const char* name, QString description, std::initializer_list<Property> properties = {},
                 QStringList required = {})
{
    QJsonObject schemaProperties;
    for (const Property& property : properties) {
        QJsonObject schema{{QStringLiteral("type"), QString::fromLatin1(property.type)},
                           {QStringLiteral("description"), property.description}};
        if (!property.choices.isEmpty())
            schema.insert(QStringLiteral("enum"), QJsonArray::fromStringList(property.choices));
        schemaProperties.insert(QString::fromLatin1(property.name), schema);
    }
    QJsonObject schema{{QStringLiteral("type"), QStringLiteral("object")},
                       {QStringLiteral("properties"), schemaProperties}};
    if (!required.isEmpty())
        schema.insert(QStringLiteral("required"), QJsonArray::fromStringList(required));
    return {{QStringLiteral("name"), QString::fromLatin1(name)},
            {QStringLiteral("description"), std::move(description)},
            {QStringLiteral("input_schema"), schema}};
}

QJsonArray buildTools()
{
    const QString optionalSelector =
        QStringLiteral("Optional selector targeting the element to focus before pressing.");
    QJsonArray tools;
    tools.append(tool("navigate",
                      QStringLiteral("Navigate the browser tab to a URL or local HTML file path."),
                      {text("url", QStringLiteral("The target URL or local HTML file path to load."))},
                      {QStringLiteral("url")}));
    tools.append(
        tool("list_tabs", QStringLiteral("List Browser Workspace tabs with their 1-based index, title, "
                                         "URL, active state, and navigation readiness.")));
    tools.append(tool("new_tab",
                      QStringLiteral("Open a new Browser Workspace tab, optionally navigating it to a URL "
                                     "immediately."),
                      {text("url", QStringLiteral("Optional URL or local path to load in the new tab."))}));
    tools.append(tool(
        "switch_tab",
        QStringLiteral("Switch the active Browser Workspace tab by 1-based tab index from list_tabs."),
        {number("index", QStringLiteral("The 1-based tab index to activate."))}, {QStringLiteral("index")}));
    tools.append(tool("close_tab",
                      QStringLiteral("Close a Browser Workspace tab by 1-based index. If omitted, closes the "
                                     "active tab."),
                      {number("index", QStringLiteral("Optional 1-based tab index to close."))}));
    tools.append(
        tool("browser_back", QStringLiteral("Go back in the active Browser Workspace tab history.")));
    tools.append(
        tool("browser_forward", QStringLiteral("Go forward in the active Browser Workspace tab history.")));
    tools.append(tool("browser_reload", QStringLiteral("Reload the active Browser Workspace tab.")));
    tools.append(
        tool("screenshot", QStringLiteral("Capture the current visible webpage viewport as a screenshot "
                                          "to see its visual layout.")));
    tools.append(
        tool("observe_page",
             QStringLiteral("Inspect the active page like a browser automation accessibility snapshot: "
                            "URL, title, viewport, scroll state, readable text, selected text, "
                            "headings, links, form fields, buttons, and stable element refs. Use this "
                            "before choosing selectors for multi-step web tasks.")));
    tools.append(
        tool("click",
             QStringLiteral(
                 "Click an interactive element (link, button, input, checkbox, radio, etc.) using a CSS "
                 "selector, XPath, text matching, contains matching, or an observe_page ref like ref=3."),
             {text("selector",
                   QStringLiteral("The selector. E.g. observe_page ref ('ref=3'), CSS ('#submit', "
                                  "'button.login'), XPath ('xpath=//button'), text match ('text=Login'), "
                                  "or contains ('button:contains(\"Log in\")')."))},
             {QStringLiteral("selector")}));
    tools.append(
        tool("click_at",
             QStringLiteral("Click at specific viewport coordinates on the page if selectors are not "
                            "working."),
             {number("x", QStringLiteral("The horizontal coordinate in pixels from the left of the "
                                         "viewport.")),
              number("y", QStringLiteral("The vertical coordinate in pixels from the top of the "
                                         "viewport."))},
             {QStringLiteral("x"), QStringLiteral("y")}));
    tools.append(tool("type", QStringLiteral("Type text into an input or editable field."),
                      {text("selector", QStringLiteral("The selector targeting the input element.")),
                       text("text", QStringLiteral("The text to type into the field."))},
                      {QStringLiteral("selector"), QStringLiteral("text")}));
    tools.append(tool("press_key",
                      QStringLiteral("Press a key on the keyboard, optionally targeting a specific "
                                     "element."),
                      {text("key", QStringLiteral("The key to press (e.g. 'Enter', 'Tab', 'Escape', "
                                                  "'ArrowDown').")),
                       text("selector", optionalSelector)},
                      {QStringLiteral("key")}));
    tools.append(tool(
        "scroll", QStringLiteral("Scroll the page viewport or a scrollable element."),
        {Property{
             "direction",
             "string",
             QStringLiteral("The direction to scroll."),
             {QStringLiteral("up"), QStringLiteral("down"), QStringLiteral("left"), QStringLiteral("right")}},
         number("amount", QStringLiteral("Optional amount of pixels to scroll. Defaults to half the viewport "
                                         "height.")),
         text("selector", QStringLiteral("Optional selector targeting a specific scrollable element."))},
        {QStringLiteral("direction")}));
    tools.append(
        tool("wait_for",
             QStringLiteral("Wait for a selector to match an element, or for text to be visible on the "
                            "page."),
             {text("selector", QStringLiteral("Optional selector to wait for.")),
              text("text", QStringLiteral("Optional text to wait for.")),
              number("timeoutMs", QStringLiteral("Optional max wait duration in milliseconds. Default "
                                                 "5000."))}));
    tools.append(
        tool("get_content",
             QStringLiteral("Get the current page URL, title, selected text, extracted readable text "
                            "content, and a compact list of interactive elements. Prefer observe_page "
                            "when you need element refs; use this when you need text for "
                            "summarization.")));
    tools.append(tool(
        "evaluate",
        QStringLiteral("Execute arbitrary Javascript in the page context and return the serialized "
                       "result."),
        {text("script", QStringLiteral("The Javascript code to execute."))}, {QStringLiteral("script")}));
    tools.append(
        tool("done",
             QStringLiteral("Signal that the user's goal has been fully achieved. Call this once with a "
                            "concise natural-language summary of what was accomplished and any final "
                            "answer the user asked for. After calling `done` you MUST stop emitting "
                            "tool calls."),
             {text("summary", QStringLiteral("A 1-3 sentence natural-language summary of the result for "
                                             "the user. Include any direct answer they asked for."))},
             {QStringLiteral("summary")}));
    return tools;
}

} // namespace

const QJsonArray& browserAgentTools()
{
    static const QJsonArray tools = buildTools();
    return tools;
}

QJsonArray browserAgentFunctionTools()
{
    QJsonArray functions;
    for (const QJsonValue& declaration : browserAgentTools()) {
        const QJsonObject tool = declaration.toObject();
        const QJsonValue schema = tool.value(QStringLiteral("input_schema"));
        functions.append(QJsonObject{
            {QStringLiteral("type"), QStringLiteral("function")},
            {QStringLiteral("function"),
             QJsonObject{
                 {QStringLiteral("name"), tool.value(QStringLiteral("name")).toString()},
                 {QStringLiteral("description"), tool.value(QStringLiteral("description")).toString()},
                 {QStringLiteral("parameters"),
                  schema.isObject() ? schema
                                    : QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                                                  {QStringLiteral("properties"), QJsonObject()}}}}}});
    }
    return functions;
}

} // namespace plumora
