#pragma once

namespace plumora {

class AccountModel;
class MenuRoutingModel;

// Makes the account the menu's sign-in: a locked tab presents its gate, Return in the sign-in
// form and the avatar picker reach its operations, and the panel's layout, focus and
// display-name row follow its sheet. `account` outlives `menu`'s use of it.
void wireMenuSignIn(MenuRoutingModel& menu, AccountModel& account);

} // namespace plumora
