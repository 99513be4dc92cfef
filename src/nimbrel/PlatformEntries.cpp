#include "nimbrel/PlatformEntries.h"

#include "net/UrlEncoding.h"
#include "nimbrel/EasyParsing.h"
#include "nimbrel/HttpTransport.h"

#include "foundation/Json.h"

namespace ostrel {

ZRKPlatformManager::ZRKPlatformManager(NimbrelHttp& http, std::optional<std::string> url, QObject* parent)
    : QObject(parent)
    , m_http(http)
    , m_url(std::move(url)) {}

void ZRKPlatformManager::requestPlatformEntries(Completion completion) {
    if (!m_url) {
        if (completion)
            completion(std::nullopt, std::nullopt);
        return;
    }
    NimbrelHttpRequest request;
    request.url = parseUrlOr(*m_url);
    const std::string address = *m_url;
    m_http.send(std::move(request), this, [address, completion](NimbrelHttpResponse r) {
        if (!completion)
            return;
        if (r.status != 200)
            return completion(std::nullopt, NimbrelError::http(nimbrel_code::kHttpFailure,
                                                               nimbrel_error_type::kHttpPlatformEntries,
                                                               address, r.status));
        auto parsed = json::parse(r.body.toStdString());
        // A 200 that is not a JSON object is a failed lookup, not an empty one.
        if (!parsed || !parsed->is_object())
            return completion(std::nullopt, NimbrelError::http(nimbrel_code::kUnknown,
                                                               nimbrel_error_type::kHttpPlatformEntries,
                                                               address, r.status));
        bool failed = false;
        auto entries = easy::array(*parsed, "entries", true, &failed);
        std::optional<NimbrelError> error;
        if (failed || !entries || (entries->empty() && easy::boolean(*parsed, "isException", true, false)))
            error = NimbrelError::http(nimbrel_code::kUnknown, nimbrel_error_type::kHttpPlatformEntries,
                                       address, r.status);
        completion(failed ? std::nullopt : entries, error);
    });
}

} // namespace ostrel
