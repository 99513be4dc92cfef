#include "account/ProviderRecords.h"

#include "api/ProviderDTO.h"
#include "foundation/Log.h"
#include "net/ApiConnector.h"
#include "net/SessionConfiguration.h"
#include "net/UrlEncoding.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace ostrel {

namespace {

/// The mappings under "adobePassErrorMappings" of `holder`; a mapping that does not decode is left out.
std::vector<ProviderErrorMessage> readMappings(const Json& holder, bool global) {
    std::vector<ProviderErrorMessage> out;
    const Json* mappings = json::object(holder, "adobePassErrorMappings");
    if (!mappings)
        return out;
    for (const auto& [key, value] : mappings->items())
        if (auto dto = MVPDErrorDTO::decode(key, value, global))
            out.push_back({dto->key, dto->title, dto->body, dto->useAdobeDesc});
    return out;
}

Json writeMappings(const std::vector<ProviderErrorMessage>& messages) {
    Json out = Json::object();
    for (const ProviderErrorMessage& m : messages)
        out[m.key] = Json{{"title", m.title}, {"body", m.body}, {"useAdobeDesc", m.useAdobeDesc ? 1 : 0}};
    return out;
}

const ProviderErrorMessage* findKey(const std::vector<ProviderErrorMessage>& messages,
                                    const std::string& key) {
    for (const ProviderErrorMessage& m : messages)
        if (m.key == key)
            return &m;
    return nullptr;
}

} // namespace

ProviderErrorAlert wordProviderFailure(const std::optional<ProviderErrorMessage>& mapping,
                                       const std::optional<std::string>& typeDescription,
                                       const std::optional<std::string>& message,
                                       ProviderErrorAlert defaults) {
    if (!mapping)
        return defaults;
    if (mapping->useAdobeDesc) {
        if (typeDescription && message)
            return {*typeDescription, *message};
        return defaults;
    }
    ProviderErrorAlert out = std::move(defaults);
    if (!mapping->title.empty())
        out.title = mapping->title;
    if (!mapping->body.empty())
        out.message = mapping->body;
    return out;
}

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
    record.errors = readMappings(entry, false);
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
    if (!errors.empty())
        entry["adobePassErrorMappings"] = writeMappings(errors);
    return entry;
}

namespace {

std::vector<ProviderErrorMessage> readGlobalMappings(const Json& document) {
    const Json* global = json::object(document, "globalSettings");
    return global ? readMappings(*global, true) : std::vector<ProviderErrorMessage>{};
}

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

std::optional<ProviderDetail> ProviderDetail::fromDocument(const Json& document) {
    auto id = json::string(document, "mvpd");
    if (!id || id->empty())
        return std::nullopt;
    return ProviderDetail{*id, json::string(document, "mvpd_display_name"),
                          json::string(document, "mvpd_url").value_or(""),
                          json::string(document, "support_url").value_or("")};
}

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
    // The list names its logos by address, so a list fetched from another service (or by a
    // version that did not note where from) is not this service's list.
    if (json::string(*document, "source") != m_url) {
        LOG_INFO("The stored provider list came from another service and will be fetched again");
        return;
    }
    m_cached = std::move(*list);
    m_globalErrors = readGlobalMappings(*document);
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
    document["source"] = m_url;
    document["mvpdWhitelist"] = std::move(list);
    if (!m_globalErrors.empty())
        document["globalSettings"] = Json{{"adobePassErrorMappings", writeMappings(m_globalErrors)}};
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
                                   const std::optional<std::string>& error,
                                   std::vector<ProviderErrorMessage> globalErrors) {
    m_loading = false;
    if (list) {
        m_cached = *list;
        m_globalErrors = std::move(globalErrors);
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
    const LifetimeGuard::Token alive = m_lifetime.token();
    auto answer = [this, alive](const std::optional<std::vector<ProviderRecord>>& list,
                                const std::optional<std::string>& error,
                                std::vector<ProviderErrorMessage> globalErrors = {}) {
        if (alive.alive())
            finishLoad(list, error, std::move(globalErrors));
    };
    m_connector->send(
        std::move(*request),
        [answer](const HttpExchange& exchange) {
            auto parsed = json::parse(exchange.data ? exchange.data->toStdString() : std::string());
            auto list = parsed.ok() ? readList(*parsed) : std::nullopt;
            answer(list, list ? std::nullopt : std::optional<std::string>("No MVPDProviders returned"),
                   list ? readGlobalMappings(*parsed) : std::vector<ProviderErrorMessage>{});
        },
        [answer](const HttpExchange& exchange) {
            const std::optional<std::string> error = exchange.errorText("The provider list is not available");
            answer(std::nullopt, error);
        });
}

void ProviderDirectory::findErrorMessage(const std::string& key, const std::string& mvpdId,
                                         std::function<void(std::optional<ProviderErrorMessage>)> done) {
    const LifetimeGuard::Token alive = m_lifetime.token();
    getProviders([this, alive, key, mvpdId, done](std::optional<std::vector<ProviderRecord>> list,
                                                  std::optional<std::string>) {
        if (!alive.alive() || !list)
            return done(std::nullopt);
        for (const ProviderRecord& p : *list)
            if (p.id == mvpdId)
                if (const ProviderErrorMessage* own = findKey(p.errors, key))
                    return done(*own);
        if (const ProviderErrorMessage* global = findKey(m_globalErrors, key))
            return done(*global);
        done(std::nullopt);
    });
}

void ProviderDirectory::getProviderDetails(
    const std::string& mvpdId,
    std::function<void(std::optional<ProviderDetail>, std::optional<std::string>)> done) {
    // The id is one path segment beside the list, whatever it holds.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(mvpdId)));
    const QUrl url = parseUrlOr(m_url).resolved(QUrl(QStringLiteral("details/") + segment));
    auto request = ApiConnector::buildURLRequest(url, HttpMethod::get, {}, nullptr, std::nullopt);
    if (mvpdId.empty() || !request.ok())
        return done(std::nullopt, "No provider details for \"" + mvpdId + "\"");
    const LifetimeGuard::Token alive = m_lifetime.token();
    m_connector->send(
        std::move(*request),
        [alive, done, mvpdId](const HttpExchange& exchange) {
            if (!alive.alive())
                return;
            auto parsed = json::parse(exchange.data ? exchange.data->toStdString() : std::string());
            auto detail = parsed.ok() ? ProviderDetail::fromDocument(*parsed) : std::nullopt;
            if (detail && detail->id != mvpdId)
                detail.reset();
            done(detail,
                 detail ? std::nullopt : std::optional<std::string>("No MVPDProviderDetail returned"));
        },
        [alive, done](const HttpExchange& exchange) {
            if (alive.alive())
                done(std::nullopt, exchange.errorText("The provider's details are not available"));
        });
}

void ProviderDirectory::wordFailure(const std::optional<std::string>& typeDescription,
                                    const std::optional<std::string>& message, const std::string& mvpdId,
                                    ProviderErrorAlert defaults,
                                    std::function<void(ProviderErrorAlert)> done) {
    if (!typeDescription || !message)
        return done(std::move(defaults));
    findErrorMessage(*typeDescription, mvpdId,
                     [typeDescription, message, defaults, done](std::optional<ProviderErrorMessage> mapping) {
                         done(wordProviderFailure(mapping, typeDescription, message, defaults));
                     });
}

} // namespace ostrel
