#pragma once

#include "core/Journal.h"

#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sandbox {

struct Options {
    int port = 0;
    int shows = 40;
    std::string journal;
    std::string dataDir;
    /// Cast receivers started at launch.
    int receivers = 2;
};

/// What every service folder gets: the HTTP server to add its routes to, the journal,
/// the options and the server's own origin.
struct Context {
    httplib::Server& http;
    Journal& journal;
    const Options& options;
    std::string origin;
};

/// A service registers its routes under its own prefix.
class Service {
public:
    virtual ~Service() = default;
    virtual std::string name() const = 0;
    virtual void install(Context& context) = 0;
};

using ServiceFactory = std::function<std::unique_ptr<Service>()>;
/// Service folders add themselves here with SANDBOX_REGISTER_SERVICE.
std::vector<ServiceFactory>& serviceRegistry();

struct ServiceRegistration {
    explicit ServiceRegistration(ServiceFactory factory) { serviceRegistry().push_back(std::move(factory)); }
};

} // namespace sandbox

#define SANDBOX_REGISTER_SERVICE(Type)                                                                       \
    static const ::sandbox::ServiceRegistration sandboxRegistration##Type(                                   \
        [] { return std::make_unique<Type>(); })

namespace sandbox {} // namespace sandbox
