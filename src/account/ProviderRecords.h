#pragma once

#include "foundation/Json.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class ApiConnector;

/// One TV provider a viewer can sign in with.
struct ProviderRecord {
    std::optional<std::string> id;
    std::optional<std::string> name;
    /// 1 marks a first-tier provider, shown as a tile on the landing picker.
    std::optional<std::int64_t> tier;
    std::string pickerImage;
    std::string loggedInImage;
    std::string url;

    /// An entry of the provider service's list; none without an id.
    static std::optional<ProviderRecord> fromListEntry(const Json& entry);
};

/// Loads the providers a picker offers from the provider service. Identical requests made while
/// one is loading share it; the last list is kept and handed out at once to later requests.
class ProviderDirectory {
public:
    using Completion =
        std::function<void(std::optional<std::vector<ProviderRecord>>, std::optional<std::string> error)>;
    /// `listUrl` is the provider service's list ("<origin>/providers/whitelist").
    explicit ProviderDirectory(std::string listUrl);
    virtual ~ProviderDirectory();

    virtual void getProviders(Completion done);
    const std::vector<ProviderRecord>& cached() const { return m_cached; }

private:
    std::string m_url;
    std::unique_ptr<ApiConnector> m_connector;
    std::vector<ProviderRecord> m_cached;
    std::vector<Completion> m_waiting;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace ostrel
