#include "account/ProviderRecords.h"

#include "foundation/Log.h"
#include "net/ApiConnector.h"
#include "net/SessionConfiguration.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

Json ProviderRecord::toListEntry() const {
    Json entry = Json::object();
    entry["mvpd"] = id.value_or("");
    if (name)
        entry["mvpd_display_name"] = *name;
    if (tier)
        entry["tier"] = *tier;
    entry["apppickerImage_2x"] = pickerImage;
    entry["apploggedInImage_2x"] = loggedInImage;
    entry["mvpd_url"] = url;
    return entry;
}

namespace {

std::optional<std::vector<ProviderRecord>> readList(const Json& document) {
    const Json* list = json::array(document, "mvpdWhitelist");
    if (!list)
        return std::nullopt;
    std::vector<ProviderRecord> providers;
    for (const Json& entry : *list)
        if (auto record = ProviderRecord::fromListEntry(entry))
            providers.push_back(std::move(*record));
    return providers;
}

} // namespace

ProviderDirectory::ProviderDirectory(std::string listUrl)
    : ProviderDirectory(std::move(listUrl), Storage{}) {}

ProviderDirectory::ProviderDirectory(std::string listUrl, Storage storage)
    : m_url(std::move(listUrl))
    , m_storage(std::move(storage))
    , m_connector(std::make_unique<ApiConnector>(noCachingSessionConfiguration())) {
    readStoredList();
}

ProviderDirectory::~ProviderDirectory() = default;

double ProviderDirectory::nowSeconds() const {
    const QDateTime now = m_storage.clock ? m_storage.clock->now() : QDateTime::currentDateTimeUtc();
    return static_cast<double>(now.toMSecsSinceEpoch()) / 1000.0;
}

void ProviderDirectory::readStoredList() {
    if (m_storage.file.isEmpty())
        return;
    QFile file(m_storage.file);
    if (!file.open(QIODevice::ReadOnly))
        return;
    auto document = json::parse(file.readAll().toStdString());
    const auto storedAt = document.ok() ? json::number(*document, "timestamp") : std::nullopt;
    auto list = document.ok() ? readList(*document) : std::nullopt;
    if (!storedAt || !list || list->empty()) {
        LOG_WARNING("The stored provider list is unreadable and will be fetched again");
        return;
    }
    m_cached = std::move(*list);
    m_storedAt = storedAt;
}

void ProviderDirectory::writeStoredList() const {
    if (m_storage.file.isEmpty() || !m_storedAt)
        return;
    Json list = Json::array();
    for (const ProviderRecord& record : m_cached)
        list.push_back(record.toListEntry());
    Json document = Json::object();
    document["timestamp"] = *m_storedAt;
    document["mvpdWhitelist"] = std::move(list);
    QDir().mkpath(QFileInfo(m_storage.file).absolutePath());
    QSaveFile file(m_storage.file);
    file.setDirectWriteFallback(false);
    const QByteArray bytes = QByteArray::fromStdString(json::dump(document));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !file.commit())
        LOG_ERROR("Storing the provider list failed: " + file.errorString().toStdString());
}

void ProviderDirectory::getProviders(Completion done) {
    if (m_storedAt || !m_cached.empty()) {
        const qint64 ttl = m_storage.timeToLive ? m_storage.timeToLive() : 0;
        // A stored list answers at once; an old one is refreshed for the next request.
        if (m_storedAt && nowSeconds() - *m_storedAt >= static_cast<double>(ttl))
            load();
        done(m_cached, std::nullopt);
        return;
    }
    m_waiting.push_back(std::move(done));
    load();
}

void ProviderDirectory::finishLoad(const std::optional<std::vector<ProviderRecord>>& list,
                                   const std::optional<std::string>& error) {
    m_loading = false;
    if (list) {
        m_cached = *list;
        m_storedAt = nowSeconds();
        writeStoredList();
    } else {
        LOG_ERROR("Error retrieving MVPD Providers: " + error.value_or("unknown"));
    }
    std::vector<Completion> waiting;
    waiting.swap(m_waiting);
    for (const Completion& c : waiting)
        c(list, error);
}

void ProviderDirectory::load() {
    if (m_loading)
        return;
    m_loading = true;
    auto request =
        ApiConnector::buildURLRequest(m_url, std::nullopt, HttpMethod::get, {}, nullptr, std::nullopt);
    if (!request.ok()) {
        finishLoad(std::nullopt, request.error().summary());
        return;
    }
    std::weak_ptr<int> alive = m_alive;
    auto answer = [this, alive](const std::optional<std::vector<ProviderRecord>>& list,
                                const std::optional<std::string>& error) {
        if (!alive.expired())
            finishLoad(list, error);
    };
    m_connector->send(
        std::move(*request),
        [answer](const HttpExchange& exchange) {
            auto parsed = json::parse(exchange.data ? exchange.data->toStdString() : std::string());
            auto list = parsed.ok() ? readList(*parsed) : std::nullopt;
            answer(list, list ? std::nullopt : std::optional<std::string>("No MVPDProviders returned"));
        },
        [answer](const HttpExchange& exchange) {
            const std::optional<std::string> error =
                exchange.error.value_or("The provider list is not available");
            answer(std::nullopt, error);
        });
}

} // namespace ostrel
