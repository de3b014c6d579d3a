#include "PlumoraApp/Browser/BrowserWelcomePage.h"

namespace plumora::BrowserWelcomePage {

const QString& html()
{
    static const QString page = QStringLiteral(
        "<!doctype html><html><head><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>Browser Workspace</title>"
        "<style>:root{color-scheme:dark;font-family:-apple-system,BlinkMacSystemFont,sans-serif}"
        "body{margin:0;min-height:100vh;background:radial-gradient(circle at top right,rgba(10,58,122,0.55),"
        "transparent 40%),rgba(8,11,18,0.30);color:white;display:grid;place-items:center}"
        "main{padding:64px;max-width:720px;text-align:center}"
        ".eyebrow{color:#7db4ff;font-weight:800;letter-spacing:.12em;text-transform:uppercase;font-size:13px}"
        "h1{font-size:44px;line-height:1.05;margin:18px 0}"
        "p{color:rgba(255,255,255,.72);font-size:17px;line-height:1.55}</style></head>"
        "<body><main><div class=\"eyebrow\">Fablewisp Browser Workspace</div><h1>Where should we go?</h1>"
        "<p>Type a URL above, or ask Fablewisp in the chat to browse for you.</p></main></body></html>");
    return page;
}

} // namespace plumora::BrowserWelcomePage
