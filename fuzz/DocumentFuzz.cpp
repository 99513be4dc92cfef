// Arbitrary bytes as a content API answer: the document opens or fails, and every extraction a
// request makes of it answers a value or an error.

#include "api/JsonApiParser.h"
#include "api/PlainDocuments.h"
#include "foundation/Log.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

using ostrel::JsonApiParser;

/// What each kind of request takes out of its answer, each on its own copy of the document.
void extractAll(const JsonApiParser& document) {
    auto each = [&](auto extract) {
        JsonApiParser copy = document;
        extract(copy);
        (void)copy.parseNextLink();
        (void)copy.parseCount();
    };
    each([](JsonApiParser& d) {
        (void)d.parseIncludedImages();
        (void)d.parseIncludedShows();
        (void)d.parseVideos();
    });
    each([](JsonApiParser& d) { (void)d.parseVideo(); });
    each([](JsonApiParser& d) {
        (void)d.parseIncludedImages();
        (void)d.parseIncludedIOSProperties();
        (void)d.parseIncludedShowTVOSProperties();
        (void)d.parseIncludedShowAggregates();
        (void)d.parseShows();
    });
    each([](JsonApiParser& d) { (void)d.parseShow(); });
    each([](JsonApiParser& d) {
        (void)d.parseIncludedImages();
        (void)d.parseIncludedSlides();
        (void)d.parseIncludedIOSSlides();
        (void)d.parseIncludedVideos();
        (void)d.parseIncludedShows();
        (void)d.parseIncludedCollections(true);
        (void)d.parseCollections(true);
    });
    each([](JsonApiParser& d) { (void)d.parseCollection(); });
    each([](JsonApiParser& d) {
        (void)d.parseIncludedPrograms();
        (void)d.parseSchedules();
    });
    each([](JsonApiParser& d) { (void)d.parseWatches(); });
    each([](JsonApiParser& d) { (void)d.parseWatch(); });
    each([](JsonApiParser& d) { (void)d.parseFavorites(); });
    each([](JsonApiParser& d) { (void)d.parseFavorite(); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ostrel::Log::setFilter(ostrel::LogLevelFilter::off); // dropped records are logged; not here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (auto document = JsonApiParser::parse(body); document.ok())
        extractAll(document.value());
    (void)ostrel::PlainDocument::expectingRootObject(body);
    (void)ostrel::PlainDocument::expectingRootArray(body);
    (void)ostrel::openIdmDocument(body);
    return 0;
}
