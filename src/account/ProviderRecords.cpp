#include "account/ProviderRecords.h"

#include "foundation/Log.h"
#include "net/ApiConnector.h"
#include "net/SessionConfiguration.h"

#include <nlohmann/json.hpp>

namespace ostrel {

std::optional<ProviderRecord> ProviderRecord::fromListEntry(const Json& entry) {
    auto id = json::string(entry, "mvpd");
    if (!id)
        return std::nullopt;
    ProviderRecord record;
    record.id = id;
    record.name = json::string(entry, "mvpd_display_name");
    if (auto tier = json::integer(entry, "tier"))
        record.tier = tier;
    else if (auto text = json::string(entry, "tier");
             text && !text->empty() && text->find_first_not_of("0123456789") == std::string::npos)
        record.tier = std::stoll(*text);
    record.pickerImage =
        json::string(entry, "apppickerImage_2x").value_or(json::string(entry, "apppickerImage").value_or(""));
    record.loggedInImage = json::string(entry, "apploggedInImage_2x")
                               .value_or(json::string(entry, "apploggedInImage").value_or(""));
    record.url = json::string(entry, "mvpd_url").value_or("");
    return record;
}

ProviderDirectory::ProviderDirectory(std::string listUrl)
    : m_url(std::move(listUrl))
    , m_connector(std::make_unique<ApiConnector>(noCachingSessionConfiguration())) {}

ProviderDirectory::~ProviderDirectory() = default;

void ProviderDirectory::getProviders(Completion done) {
    m_waiting.push_back(std::move(done));
    if (m_waiting.size() > 1)
        return;
    auto request =
        ApiConnector::buildURLRequest(m_url, std::nullopt, HttpMethod::get, {}, nullptr, std::nullopt);
    std::weak_ptr<int> alive = m_alive;
    auto answer = [this, alive](std::optional<std::vector<ProviderRecord>> list,
                                std::optional<std::string> error) {
        if (alive.expired())
            return;
        if (list)
            m_cached = *list;
        else
            LOG_ERROR("Error retrieving MVPD Providers: " + error.value_or("unknown"));
        std::vector<Completion> waiting;
        waiting.swap(m_waiting);
        for (const Completion& c : waiting)
            c(list, error);
    };
    if (!request.ok()) {
        answer(std::nullopt, request.error().summary());
        return;
    }
    m_connector->send(
        std::move(*request),
        [answer](const HttpExchange& exchange) {
            auto parsed = json::parse(exchange.data ? exchange.data->toStdString() : std::string());
            const Json* list = parsed.ok() ? json::array(*parsed, "mvpdWhitelist") : nullptr;
            if (!list)
                return answer(std::nullopt, std::string("No MVPDProviders returned"));
            std::vector<ProviderRecord> providers;
            for (const Json& entry : *list)
                if (auto record = ProviderRecord::fromListEntry(entry))
                    providers.push_back(std::move(*record));
            answer(std::move(providers), std::nullopt);
        },
        [answer](const HttpExchange& exchange) {
            answer(std::nullopt, exchange.error.value_or("The provider list is not available"));
        });
}

} // namespace ostrel
