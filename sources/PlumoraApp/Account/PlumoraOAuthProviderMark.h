#pragma once

#include "PlumoraAppSupport/ResourceBundle.h"
#include "PlumoraAppSupport/TextEnum.h"

#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

namespace plumora {

// The sign-in providers whose mark the sign-in and account pages draw.
enum class PlumoraOAuthProviderMarkID { apple, discord, email, google, web3, x };
PLUMORA_JSON_TEXT_ENUM(PlumoraOAuthProviderMarkID, {PlumoraOAuthProviderMarkID::apple, "apple"},
                       {PlumoraOAuthProviderMarkID::discord, "discord"},
                       {PlumoraOAuthProviderMarkID::email, "email"},
                       {PlumoraOAuthProviderMarkID::google, "google"},
                       {PlumoraOAuthProviderMarkID::web3, "web3"}, {PlumoraOAuthProviderMarkID::x, "x"})

namespace PlumoraOAuthProviderMarks {

// Base name of the mark's image in the resource bundle; none for symbol-drawn marks.
std::optional<QString> bundledMarkResourceName(PlumoraOAuthProviderMarkID mark);
// The symbol the mark is drawn with when it has no image.
std::optional<QString> systemSymbolName(PlumoraOAuthProviderMarkID mark);
// One letter, drawn when neither image nor symbol is available.
QString fallbackText(PlumoraOAuthProviderMarkID mark);
QSizeF preferredSize(PlumoraOAuthProviderMarkID mark);
// The mark's image ("<name>.svg" at the bundle's top level); none without a resource name or file.
std::optional<QUrl> bundledResourceURL(PlumoraOAuthProviderMarkID mark, const ResourceBundle& bundle);

inline constexpr auto markImageExtension = "svg";

// The desktop has no system symbol font, so the program ships its own drawing of each symbol
// a mark names: "Symbols/<symbol name>.svg" in the bundle. None for image marks.
std::optional<QUrl> systemSymbolResourceURL(PlumoraOAuthProviderMarkID mark, const ResourceBundle& bundle);

} // namespace PlumoraOAuthProviderMarks

} // namespace plumora
