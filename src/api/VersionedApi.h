#pragma once

#include "api/PlainDocuments.h"
#include "api/ResponseCache.h"
#include "api/ServiceVocabulary.h"

#include <QThreadPool>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ostrel {

/// The versioned content API's fixed vocabulary: resource paths, attribute and include lists,
/// and the key of a show's season numbers in an aggregate document.
namespace VersionedConstants {
enum class EntityType { collections, shows, videos, episodes, segments, slides, images };
std::string_view rawValue(EntityType type); // shows is "series"
std::optional<EntityType> entityTypeFromRaw(std::string_view raw);
inline constexpr const char* showFields =
    "internalId,urlAlias,shortTitle,sortTitle,description,shortDescription,"
    "type,active,category,genre,tuneIn,frontends,social,appTuneIn,"
    "applyHighlight";
inline constexpr const char* imageFields =
    "internalId,displayName,altText,caption,copyright,credit,keywords,path,"
    "derivatives";
inline constexpr const char* includesShowStandard = "<todo>";
inline constexpr const char* includesShowFromAvailableShows = "image";
inline constexpr const char* includesShow = "images,keyArt,origins,clientProperties";
inline constexpr const char* connectedTvDevice = "ConnectedTvDevice";
} // namespace VersionedConstants

/// Query parameters of the versioned road: sort, page window and filter conditions.
class V4ParameterBuilder {
public:
    enum class Operator { equals, notEquals, in };
    static std::optional<Operator> operatorFromRaw(std::string_view raw);

    void set(const std::string& key, std::optional<std::string> value);
    /// Copies every pair in; a key present in both takes the new value.
    void add(const std::map<std::string, std::string>& params);
    std::optional<std::string> get(const std::string& key) const;
    void sort(const SortDescriptor& sort);
    void page(const PageDescriptor& page);
    void filter(const std::string& name, const std::string& path, Operator op, const std::string& value);
    void filter(const std::string& name, const std::string& path, Operator op,
                const std::vector<std::string>& values);
    const std::map<std::string, std::string>& params() const { return m_params; }
    Json toJson() const;

private:
    std::map<std::string, std::string> m_params;
};

struct JSONAPIResponse {
    APIResponse apiResponse;
    JSONAPIDocument doc;
};

struct JSONValueResponse {
    APIResponse apiResponse;
    JSONValueDocument doc;
};

/// The versioned content endpoints ("series", "videos") behind one connector and one
/// response cache. Operations run on the remote-services pool and answer there.
class VersionedContentApi {
public:
    struct Settings {
        std::string baseUrl; // ending in "/v4.0.0/"
        double cacheTimeToLiveSecs = 300;
        QString cachesFolder; // the response cache's store is a folder under it
    };
    using ReportError = std::function<void(const AppError&)>;
    static constexpr const char* kResponseCacheName = "VornAPI-V4-ResponseCache";

    VersionedContentApi(const ContentApiCredentials& credentials, Settings settings,
                        QThreadPool* remoteServices, ReportError report = {});

    void availableShow(const ServiceRequest& request, const std::string& seriesName,
                       Completion<JSONAPIResponse> done) const;
    void availableShows(const PageServiceRequest& request, Completion<JSONAPIResponse> done) const;
    /// `link` must lie on the base's scheme, host and port.
    void seasonsForShow(const ServiceRequest& request, const std::string& link,
                        Completion<JSONValueResponse> done) const;
    void videosForSeasons(const PageServiceRequest& request, const std::string& showId, bool segments,
                          const std::vector<std::int64_t>& seasonNumbers,
                          Completion<JSONAPIResponse> done) const;

    Result<QUrl> buildURL(const std::string& path) const;
    const ResponseCache& cache() const { return *m_cache; }

private:
    template <typename Doc, typename Response>
    void get(const ServiceRequest& request, const char* tagName, const std::string& path, Json params,
             Completion<Response> done) const;

    Settings m_settings;
    QThreadPool* m_pool;
    ReportError m_report;
    std::shared_ptr<ApiConnector> m_connector;
    std::shared_ptr<ResponseCache> m_cache;
};

/// The video platform's environment code for a configuration's environment name.
int nimbrelEnvironmentCode(std::string_view name);

} // namespace ostrel
