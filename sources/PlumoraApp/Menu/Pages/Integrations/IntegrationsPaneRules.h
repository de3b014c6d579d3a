#pragma once

#include "PlumoraCore/Models/ComposioIntegration.h"
#include "PlumoraServices/Backend/SupabaseComposioService.h"

#include <QColor>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace plumora::IntegrationsPane {

// What the integrations page shows below its search field, first match wins.
enum class Content {
    loading, // loading with nothing listed yet: a spinner
    error,   // a failure with nothing listed: the error card
    empty,   // nothing left after the filter: the "No integrations match" card
    rows,    // the filtered rows, under the error sentence when there is one
};
Content content(bool isLoading, bool hasError, bool listEmpty, bool filteredEmpty);

// The control at a row's end for its status.
enum class Action { connect, connecting, disconnect, reconnect };

// How a status is shown: the pill and the control at the row's end.
struct StatusLook
{
    QString pillTitle;
    // None where the page's secondary text colour tints the pill.
    std::optional<QColor> pillTint;
    bool pillActive = false;
    Action action = Action::connect;
    // The capsule's title, tint and whether it is destructive; empty for `connecting`, which has
    // no button.
    QString actionTitle;
    QColor actionTint;
    bool destructive = false;
};
StatusLook statusLook(ComposioIntegrationStatus status);

// The sentence of the error card and of the notice above the rows.
QString errorSentence(const ComposioServiceError& error);

// The integrations of `list` whose name holds the trimmed query (case-insensitive, in the
// user's locale) and, with `activeOnly`, that are anything but not connected. In list order.
std::vector<ComposioIntegration> filtered(const std::vector<ComposioIntegration>& list,
                                          const QString& searchText, bool activeOnly);

// The settings section's logos: connected and needing a reconnect only.
bool showsInSettingsSection(ComposioIntegrationStatus status);

// The backend's logo address, when it may be loaded: https only, anything else draws the glyph.
QUrl remoteLogo(const std::optional<QUrl>& logoURL);

} // namespace plumora::IntegrationsPane
