#include "core/Server.h"

namespace sandbox {

std::vector<ServiceFactory>& serviceRegistry() {
    static std::vector<ServiceFactory> registry;
    return registry;
}

} // namespace sandbox
