#pragma once

namespace plumora {

class MenuPageRegistry;
class MenuScaffoldModel;

// Shows the guest's sign-in page on the panel's settings route, where the user section of the
// settings page will hold it, and in place of a page the guest may not open yet.
void registerSignInPage(MenuPageRegistry& pages, MenuScaffoldModel& scaffold);

} // namespace plumora
