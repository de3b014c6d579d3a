#pragma once

namespace plumora {

class MenuPageRegistry;

// Shows the guest's sign-in page on the panel's settings route, where the user section of the
// settings page will hold it.
void registerSignInPage(MenuPageRegistry& pages);

} // namespace plumora
