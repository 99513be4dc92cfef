// Arbitrary bytes as the search service's answer: the body opens as a page of hits or is refused,
// and a page becomes shows without a crash. Every hit is either a show or an error, and no show
// carries a picture address the image downloader would fetch from anywhere but the web.

#include "api/PlainDocuments.h"
#include "api/SearchService.h"
#include "foundation/Log.h"

#include <QByteArray>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ostrel::Log::setFilter(ostrel::LogLevelFilter::off); // hits that build no show are logged; not here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<ostrel::AlgoliaDocument> document = ostrel::AlgoliaDocument::fromBody(body);
    if (!document)
        return 0;
    const auto request = ostrel::PageServiceRequest::withPageSize("search", 20);
    const ostrel::ShowSearchPage page = ostrel::SearchService::createShowResponse(
        request, *document, QUrl(QStringLiteral("https://images.example.test/shows/")));
    if (page.value.size() > document->hits().size())
        std::abort(); // a show out of nothing
    for (const ostrel::ShowQo& show : page.value) {
        if (!show.wideScreenImageURL)
            continue;
        const QString scheme = show.wideScreenImageURL->scheme();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            std::abort();
    }
    (void)page.nextPageRequest().description(); // the screen asks for the next page from the answer
    return 0;
}
