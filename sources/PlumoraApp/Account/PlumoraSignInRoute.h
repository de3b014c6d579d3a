#pragma once

namespace plumora {

class AccountModel;
class MenuPageRegistry;
class MenuScaffoldModel;

// Shows the guest's sign-in page in place of a page the guest may not open yet (the settings
// page's user section shows it too). The page takes its requests to `account`.
void registerSignInPage(MenuPageRegistry& pages, MenuScaffoldModel& scaffold, AccountModel& account);

} // namespace plumora
