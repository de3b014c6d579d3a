#pragma once

namespace plumora {

class AccountModel;
class MenuPageRegistry;
class MenuScaffoldModel;

// Shows the guest's sign-in page on the panel's settings route, where the user section of the
// settings page will hold it, and in place of a page the guest may not open yet. The page takes
// its requests to `account`.
void registerSignInPage(MenuPageRegistry& pages, MenuScaffoldModel& scaffold, AccountModel& account);

} // namespace plumora
