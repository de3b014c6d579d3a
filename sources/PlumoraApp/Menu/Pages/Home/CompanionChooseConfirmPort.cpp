#include "PlumoraApp/Menu/Pages/Home/CompanionChooseConfirmPort.h"

namespace plumora {

CompanionChooseConfirmPort::~CompanionChooseConfirmPort() = default;

} // namespace plumora
