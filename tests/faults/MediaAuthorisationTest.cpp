// The check that no entitled stream is asked for without its authorisation can fail: journals of
// the app skipping a token, or using one that is not the stream's, are reported; the legitimate
// forms of the road (a free clip, the live stream's free form and its rereads) are not.

#include "faults/MediaAuthorisation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr std::int64_t kExpiry = 1900000000;
const std::string kLocked = "OST1-LOCKED", kFree = "OST1-FREE";

/// A journal entry: a GET of `path`, with that token (none when empty) shown as the journal shows
/// it, answered by `service` with `status`.
JournalEntry request(const std::string& path, const std::string& token, int status = 200,
                     const std::string& service = "media", const std::string& method = "GET") {
    JournalEntry entry{service, method, path, {}, {}, {}, status};
    if (!token.empty())
        entry.query["token"] = journalShown(token);
    return entry;
}

const std::string vod = "/media/vod/" + kLocked;
const std::string live = "/media/live/ostrel";
const std::string vodToken = signedMediaToken("vod/" + kLocked, kExpiry);
const std::string liveToken = signedMediaToken("live/ostrel", kExpiry);
// Every token the sandbox handed out in these journals, whole; a made-up one is not among them.
const std::vector<std::string> issued = {vodToken, liveToken, signedMediaToken("vod/OST1-OTHER", kExpiry),
                                         signedMediaToken("live/elsewhere", kExpiry),
                                         signedMediaToken("vod/" + kFree, kExpiry)};

struct Case {
    const char* what;
    std::vector<JournalEntry> journal;
    std::vector<std::string> reported; // streams
};

TEST(MediaAuthorisation, ReportsEveryStreamAskedForWithoutItsAuthorisation) {
    const Case cases[] = {
        {"an entitled episode with its token",
         {request(vod + "/master.m3u8", vodToken), request(vod + "/hi.m3u8", vodToken)},
         {}},
        {"an entitled episode without a token, refused",
         {request(vod + "/master.m3u8", "", 403)},
         {"vod/" + kLocked}},
        {"... or answered by a fault",
         {request(vod + "/seg/ep0/hi/0.ts", "", 503, "faults")},
         {"vod/" + kLocked}},
        {"... or served from the free path",
         {request("/media/clips/" + kLocked + "/master.m3u8", "")},
         {"vod/" + kLocked}},
        {"a made-up token",
         {request(vod + "/master.m3u8", "vod/" + kLocked + "~1900000000~00", 403)},
         {"vod/" + kLocked}},
        {"another stream's token",
         {request(vod + "/hi.m3u8", signedMediaToken("vod/OST1-OTHER", kExpiry), 403)},
         {"vod/" + kLocked}},
        {"a free clip, its public cue list, a look at the head",
         {request("/media/clips/" + kFree + "/master.m3u8", ""),
          request("/media/vod/" + kFree + "/master.m3u8", "", 403), request(vod + "/cues.json", ""),
          request(vod + "/master.m3u8", "", 403, "media", "HEAD")},
         {}},
        {"the live stream's free form, refused, reopened with a token and its old address reread",
         {request(live + "/master.m3u8", ""), request(live + "/hi.m3u8", ""),
          request(live + "/seg/hi/1.ts", ""), request(live + "/hi.m3u8", "", 403),
          request(live + "/hi.m3u8", "", 403), request(live + "/master.m3u8", liveToken),
          request(live + "/hi.m3u8", liveToken), request(live + "/hi.m3u8", "", 403),
          request(live + "/seg/hi/2.ts", liveToken), request(live + "/programmes.json", "")},
         {}},
        {"the live stream opened for free as its programme changed, then with a token",
         {request(live + "/master.m3u8", "", 403), request(live + "/master.m3u8", liveToken)},
         {}},
        {"the live stream opened without a token while it needs one",
         {request(live + "/master.m3u8", "", 403)},
         {"live/ostrel"}},
        {"a token dropped from a stream opened with one",
         {request(live + "/master.m3u8", liveToken), request(live + "/seg/hi/3.ts", "", 403)},
         {"live/ostrel"}},
        {"no verdict where a fault answered", {request(live + "/master.m3u8", "", 503, "faults")}, {}},
        {"another channel's token",
         {request(live + "/hi.m3u8", signedMediaToken("live/elsewhere", kExpiry), 403)},
         {"live/ostrel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> streams;
        for (const std::string& found : unauthorisedMediaRequests(
                 c.journal, issued, [](const std::string& guid) { return guid == kLocked; }))
            streams.push_back(found.substr(0, found.find(':')));
        EXPECT_THAT(streams, ElementsAreArray(c.reported));
    }
    // Its own token counts for nothing when the sandbox's state held no tokens to match it with.
    EXPECT_THAT(unauthorisedMediaRequests({request(vod + "/master.m3u8", vodToken)}, {},
                                          [](const std::string&) { return true; }),
                ElementsAre(StartsWith("vod/" + kLocked + ": 1 request")));
}

TEST(MediaAuthorisation, SaysHowManyAndTheFirst) {
    const auto found = unauthorisedMediaRequests(
        {request(vod + "/master.m3u8", "", 403), request(vod + "/hi.m3u8", "", 403)}, issued,
        [](const std::string&) { return true; });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_THAT(found[0],
                StartsWith("vod/" + kLocked + ": 2 requests without its authorisation, the first GET " + vod +
                           "/master.m3u8 (no token), media 403"));
}

TEST(MediaAuthorisation, FindsTheEntitledVideosServedWithTheirAuthorisation) {
    const auto locked = [](const std::string& guid) { return guid == kLocked; };
    // Served with its own token: played. Refused, tokenless, another stream's token or a free
    // video: not.
    EXPECT_THAT(authorisedEntitledVideos({request(vod + "/master.m3u8", vodToken)}, issued, locked),
                ElementsAre(kLocked));
    // Without the whole tokens there is nothing to tell an authorised request by.
    EXPECT_THAT(authorisedEntitledVideos({request(vod + "/master.m3u8", vodToken)}, {}, locked), IsEmpty());
    for (const JournalEntry& entry :
         {request(vod + "/master.m3u8", vodToken, 403), request(vod + "/master.m3u8", ""),
          request(vod + "/master.m3u8", liveToken), request(vod + "/master.m3u8", vodToken, 200, "fault"),
          request("/media/vod/" + kFree + "/master.m3u8", signedMediaToken("vod/" + kFree, kExpiry))})
        EXPECT_THAT(authorisedEntitledVideos({entry}, issued, locked), IsEmpty())
            << entry.service << " " << entry.path << " " << entry.status;
}

} // namespace
} // namespace ostrel::testing
