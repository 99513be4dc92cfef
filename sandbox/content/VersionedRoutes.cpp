#include "content/Api.h"

namespace sandbox::content {

void installVersionedRoutes(httplib::Server&, const ApiContext&) {}

} // namespace sandbox::content
