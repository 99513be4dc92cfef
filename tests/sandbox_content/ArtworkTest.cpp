/*
 * Fetches the sandbox's pictures over HTTP and checks their sizes, their look and their addresses.
 * Every test starts a server and asks it through a client made without a key; fetch turns the
 * answer into an image and can also hand back the raw bytes. Comparing bytes shows whether two
 * pictures are the same file, while the brightness checks judge how they look.
 */
#include "content/Resources.h"
#include "sandbox_content/ContentServer.h"

#include <QImage>

#include <gtest/gtest.h>

using sandbox::content::derivativeSizes;
using sandbox::content::testing::ContentServer;

namespace {

// Gives a null image when the request fails, the status is not 200 or the body cannot be decoded.
// The bytes are written only for a 200, so after a failure the caller's string keeps what it held.
QImage fetch(httplib::Client& client, const std::string& path, std::string* bytes = nullptr) {
    auto res = client.Get(path.c_str());
    if (!res || res->status != 200)
        return {};
    if (bytes)
        *bytes = res->body;
    return QImage::fromData(reinterpret_cast<const uchar*>(res->body.data()),
                            static_cast<int>(res->body.size()));
}

// Estimates the mean grey, from 0 to 255, from every eighth pixel across and down. For a null
// image the sum is 0 and the added ones keep the divisor at 1, so the result is 0.
double meanBrightness(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); y += 8)
        for (int x = 0; x < image.width(); x += 8)
            sum += qGray(image.pixel(x, y));
    return sum / ((image.height() / 8 + 1) * (image.width() / 8 + 1));
}

TEST(Artwork, EveryDerivativeTheImagesListIsServedAtItsSize) {
    ContentServer server;
    auto client = server.client(false); // pictures need no key
    const auto doc = server.get("shows?filter[urlAlias]=harbour-lights&include=image");
    const auto& derivatives = doc["included"][0]["attributes"]["derivatives"];
    for (const auto& d : derivativeSizes()) {
        std::string name = d.name;
        // A copy to descend through, one level for each part of the dotted name: a.b.c leads to
        // ["a"]["b"]["c"]. The last part has no dot after it, which ends the loop. A missing part
        // leaves null, and reading the uri as a string then throws and fails the test.
        auto at = derivatives;
        for (std::size_t start = 0, dot = 0; dot != std::string::npos; start = dot + 1) {
            dot = name.find('.', start);
            at = at[name.substr(start, dot == std::string::npos ? std::string::npos : dot - start)];
        }
        const std::string uri = at["uri"];
        // rfind from position 0 matches only at the start. The origin must be there, because the
        // next line cuts off its length to get the path.
        ASSERT_EQ(uri.rfind(server.origin(), 0), 0u) << uri;
        const QImage image = fetch(client, uri.substr(server.origin().size()));
        ASSERT_FALSE(image.isNull()) << uri;
        EXPECT_EQ(image.width(), d.width) << d.name;
        EXPECT_EQ(image.height(), d.height) << d.name;
    }
    const std::string path = doc["included"][0]["attributes"]["path"];
    EXPECT_EQ(fetch(client, path.substr(server.origin().size())).width(), 1920);
}

TEST(Artwork, ShowsLookDifferentDarkAndTheSameEachTime) {
    ContentServer server;
    auto client = server.client(false);
    std::string first, again, other;
    const QImage a =
        fetch(client, "/images/artwork/image-show-1-key/landscape.widescreen.size640.x1.jpg", &first);
    fetch(client, "/images/artwork/image-show-1-key/landscape.widescreen.size640.x1.jpg", &again);
    const QImage b =
        fetch(client, "/images/artwork/image-show-2-key/landscape.widescreen.size640.x1.jpg", &other);
    ASSERT_FALSE(a.isNull());
    // The encoded files are compared, not just the pixels, so the same request must give identical
    // bytes.
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    // A dark, premium look: the picture is mostly dark, with the white title on it.
    EXPECT_LT(meanBrightness(a), 110);
    EXPECT_LT(meanBrightness(b), 110);
    int white = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            white += qGray(a.pixel(x, y)) > 235;
    // Counts pixels with a grey above 235 and wants more than one in a hundred; a picture of 640
    // by 360 would need over 2304.
    EXPECT_GT(white, a.width() * a.height() / 100) << "the title is set on key art";
    // Episode stills carry no title, and a restarted server paints the same picture again.
    EXPECT_FALSE(
        fetch(client, "/images/artwork/image-video-1-3/landscape.widescreen.size350.x2.jpg").isNull());
    server.restart();
    // A new client is taken for the restarted server. Equal bytes then show that the picture does
    // not depend on the run.
    auto fresh = server.client(false);
    std::string repainted;
    fetch(fresh, "/images/artwork/image-show-1-key/landscape.widescreen.size640.x1.jpg", &repainted);
    EXPECT_EQ(first, repainted);
}

TEST(Artwork, EveryBrandHasItsSignInPicture) {
    ContentServer server;
    auto client = server.client(false);
    std::string ostrel, trelle;
    const QImage picture = fetch(client, "/images/authfork/ostrel.png", &ostrel);
    EXPECT_EQ(picture.size(), QSize(1280, 720));
    // It stands alone on the sign-in choice, so its shows' art is not veiled into the dark.
    EXPECT_GT(meanBrightness(picture), 40);
    fetch(client, "/images/authfork/trelle.png", &trelle);
    EXPECT_NE(ostrel, trelle);
    EXPECT_EQ(client.Get("/images/authfork/nobody.png")->status, 404);
}

TEST(Artwork, TheEnvironmentsWebHostServesThemAtItsRoot) {
    // The debug tools' content environments use the bare origin as their image base, against
    // which search results place their pictures.
    ContentServer server;
    auto client = server.client(false);
    std::string underImages, atRoot;
    fetch(client, "/images/artwork/image-show-1-key/landscape.widescreen.size350.x2.jpg", &underImages);
    // The picture must have loaded before the two are compared, or two failed requests would leave
    // both strings empty and equal.
    ASSERT_FALSE(
        fetch(client, "/artwork/image-show-1-key/landscape.widescreen.size350.x2.jpg", &atRoot).isNull());
    EXPECT_EQ(atRoot, underImages);
    EXPECT_EQ(client.Get("/artwork/image-show-999-key/original.jpg")->status, 404);
}

TEST(Artwork, UnknownPicturesAreNotFound) {
    ContentServer server;
    auto client = server.client(false);
    // Each path misses in one way: an unknown show, a width one off the served 640, a wrong ending
    // in place of key, and an unknown video.
    for (const char* path : {"/images/artwork/image-show-999-key/landscape.widescreen.size640.x1.jpg",
                             "/images/artwork/image-show-1-key/landscape.widescreen.size641.x1.jpg",
                             "/images/artwork/image-show-1-bogus/original.jpg",
                             "/images/artwork/image-video-1-9999/original.jpg"})
        EXPECT_EQ(client.Get(path)->status, 404) << path;
    // Any status but 200 will do here, so the test does not depend on how the dots in the path are
    // resolved.
    EXPECT_NE(client.Get("/images/artwork/../../etc/original.jpg")->status, 200);
}

} // namespace
