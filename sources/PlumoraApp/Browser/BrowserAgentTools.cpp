#include "PlumoraApp/Browser/BrowserAgentTools.h"

#include "PlumoraAppSupport/Json.h"

#include <QStringList>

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

// Every object's members in the order written here, and the parameters in the order declared:
// the model reads the schema as it comes.
OrderedJson tool(const char* name, const QString& description,
                 std::initializer_list<Property> properties = {}, const QStringList& required = {})
{
    OrderedJson schemaProperties = OrderedJson::object();
    for (const Property& property : properties) {
        OrderedJson schema = OrderedJson::object();
        schema["type"] = property.type;
        schema["description"] = property.description.toStdString();
        if (!property.choices.isEmpty()) {
            OrderedJson choices = OrderedJson::array();
            for (const QString& choice : property.choices)
                choices.push_back(choice.toStdString());
            schema["enum"] = std::move(choices);
        }
        schemaProperties[property.name] = std::move(schema);
    }
    OrderedJson schema = OrderedJson::object();
    schema["type"] = "object";
    schema["properties"] = std::move(schemaProperties);
    if (!required.isEmpty()) {
        OrderedJson names = OrderedJson::array();
        for (const QString& each : required)
            names.push_back(each.toStdString());
        schema["required"] = std::move(names);
    }
    OrderedJson declaration = OrderedJson::object();
    declaration["name"] = name;
    declaration["description"] = description.toStdString();
    declaration["input_schema"] = std::move(schema);
    return declaration;
}

OrderedJson buildTools()
{
    const QString optionalSelector =
        QStringLiteral("Optional selector targeting the element to focus before pressing.");
    OrderedJson tools = OrderedJson::array();
    tools.push_back(tool("navigate",
                         QStringLiteral("Navigate the browser tab to a URL or local HTML file path."),
                         {text("url", QStringLiteral("The target URL or local HTML file path to load."))},
                         {QStringLiteral("url")}));
    tools.push_back(
        tool("list_tabs", QStringLiteral("List Browser Workspace tabs with their 1-based index, title, "
                                         "URL, active state, and navigation readiness.")));
    tools.push_back(
        tool("new_tab",
             QStringLiteral("Open a new Browser Workspace tab, optionally navigating it to a URL "
                            "immediately."),
             {text("url", QStringLiteral("Optional URL or local path to load in the new tab."))}));
    tools.push_back(tool(
        "switch_tab",
        QStringLiteral("Switch the active Browser Workspace tab by 1-based tab index from list_tabs."),
        {number("index", QStringLiteral("The 1-based tab index to activate."))}, {QStringLiteral("index")}));
    tools.push_back(
        tool("close_tab",
             QStringLiteral("Close a Browser Workspace tab by 1-based index. If omitted, closes the "
                            "active tab."),
             {number("index", QStringLiteral("Optional 1-based tab index to close."))}));
    tools.push_back(
        tool("browser_back", QStringLiteral("Go back in the active Browser Workspace tab history.")));
    tools.push_back(
        tool("browser_forward", QStringLiteral("Go forward in the active Browser Workspace tab history.")));
    tools.push_back(tool("browser_reload", QStringLiteral("Reload the active Browser Workspace tab.")));
    tools.push_back(
        tool("screenshot", QStringLiteral("Capture the current visible webpage viewport as a screenshot "
                                          "to see its visual layout.")));
    tools.push_back(
        tool("observe_page",
             QStringLiteral("Inspect the active page like a browser automation accessibility snapshot: "
                            "URL, title, viewport, scroll state, readable text, selected text, "
                            "headings, links, form fields, buttons, and stable element refs. Use this "
                            "before choosing selectors for multi-step web tasks.")));
    tools.push_back(
        tool("click",
             QStringLiteral(
                 "Click an interactive element (link, button, input, checkbox, radio, etc.) using a CSS "
                 "selector, XPath, text matching, contains matching, or an observe_page ref like ref=3."),
             {text("selector",
                   QStringLiteral("The selector. E.g. observe_page ref ('ref=3'), CSS ('#submit', "
                                  "'button.login'), XPath ('xpath=//button'), text match ('text=Login'), "
                                  "or contains ('button:contains(\"Log in\")')."))},
             {QStringLiteral("selector")}));
    tools.push_back(
        tool("click_at",
             QStringLiteral("Click at specific viewport coordinates on the page if selectors are not "
                            "working."),
             {number("x", QStringLiteral("The horizontal coordinate in pixels from the left of the "
                                         "viewport.")),
              number("y", QStringLiteral("The vertical coordinate in pixels from the top of the "
                                         "viewport."))},
             {QStringLiteral("x"), QStringLiteral("y")}));
    tools.push_back(tool("type", QStringLiteral("Type text into an input or editable field."),
                         {text("selector", QStringLiteral("The selector targeting the input element.")),
                          text("text", QStringLiteral("The text to type into the field."))},
                         {QStringLiteral("selector"), QStringLiteral("text")}));
    tools.push_back(tool("press_key",
                         QStringLiteral("Press a key on the keyboard, optionally targeting a specific "
                                        "element."),
                         {text("key", QStringLiteral("The key to press (e.g. 'Enter', 'Tab', 'Escape', "
                                                     "'ArrowDown').")),
                          text("selector", optionalSelector)},
                         {QStringLiteral("key")}));
    tools.push_back(tool(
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
    tools.push_back(
        tool("wait_for",
             QStringLiteral("Wait for a selector to match an element, or for text to be visible on the "
                            "page."),
             {text("selector", QStringLiteral("Optional selector to wait for.")),
              text("text", QStringLiteral("Optional text to wait for.")),
              number("timeoutMs", QStringLiteral("Optional max wait duration in milliseconds. Default "
                                                 "5000."))}));
    tools.push_back(
        tool("get_content",
             QStringLiteral("Get the current page URL, title, selected text, extracted readable text "
                            "content, and a compact list of interactive elements. Prefer observe_page "
                            "when you need element refs; use this when you need text for "
                            "summarization.")));
    tools.push_back(tool(
        "evaluate",
        QStringLiteral("Execute arbitrary Javascript in the page context and return the serialized "
                       "result."),
        {text("script", QStringLiteral("The Javascript code to execute."))}, {QStringLiteral("script")}));
    tools.push_back(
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

const OrderedJson& browserAgentTools()
{
    static const OrderedJson tools = buildTools();
    return tools;
}

OrderedJson browserAgentFunctionTools()
{
    OrderedJson functions = OrderedJson::array();
    for (const OrderedJson& declaration : browserAgentTools()) {
        OrderedJson function = OrderedJson::object();
        function["name"] = declaration.at("name");
        function["description"] = declaration.at("description");
        function["parameters"] = declaration.at("input_schema");
        OrderedJson entry = OrderedJson::object();
        entry["type"] = "function";
        entry["function"] = std::move(function);
        functions.push_back(std::move(entry));
    }
    return functions;
}

} // namespace plumora
