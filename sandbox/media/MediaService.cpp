/*
 * Serves generated video, captions, playlists and ad cues over HTTP, and lets a test spoil those
 * answers on purpose. install builds one shared State and registers handlers that capture it along
 * with a few small helpers. A stream request goes through begin, which applies faults and waits
 * for the library, then through a token check where the route has one, and ends in a playlist
 * built on the spot or a file read from disk. Playlists carry the caller's token into their links,
 * so the next requests pass the same check. Handlers can run at once, so a mutex guards the fault
 * list.
 */
#include "core/Server.h"
#include "media/MediaLibrary.h"
#include "media/MediaToken.h"
#include "media/Playlists.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

namespace sandbox::media {
namespace {

namespace fs = std::filesystem;

// Wall-clock time since the Unix epoch. Live sequence numbers and token expiries are both counted
// from that epoch, so a steady clock would not do here. Callers divide by 1000 where seconds are
// wanted.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// A fault laid on matching media requests by a test: the answer goes missing (404), arrives
/// corrupt, stalls, or is refused as if the token had expired (403).
struct Fault {
    // Looked for anywhere in the request path, without the query string. An empty text is found in
    // every path.
    std::string match;
    std::string action;
    // Counts down with each faulted request. At 0 the fault is spent: it stays in the list but is
    // passed over.
    int remaining = -1; // -1: until cleared
    // How long a stall lasts; the other actions do not read it.
    int seconds = 30;
    int after = 0; // matching requests answered normally before the fault starts
};

// What the handlers share. The mutex covers the fault list and its counters, not the library,
// which handlers use without taking it.
struct State {
    explicit State(MediaProfile profile, fs::path root)
        : library(std::move(profile), std::move(root)) {}
    MediaLibrary library;
    std::mutex mutex;
    std::vector<Fault> faults;

    // Finds the fault for one request and uses up one of its counts, so call it once per request.
    // The first fault in the list that is ready wins. It returns a copy, which lets the caller
    // sleep through a stall without holding the lock. With after 2 and remaining 1, matching
    // requests one and two pass, the third is faulted and the fourth passes again.
    std::optional<Fault> faultFor(const std::string& path) {
        std::lock_guard lock(mutex);
        for (auto& f : faults) {
            if (f.remaining == 0 || path.find(f.match) == std::string::npos)
                continue;
            // A fault still in its grace period lets the search go on, so a later entry may hit
            // this same request.
            if (f.after > 0) {
                --f.after;
                continue;
            }
            // A negative count is left alone, which is what makes -1 last until the list is
            // cleared.
            if (f.remaining > 0)
                --f.remaining;
            return f;
        }
        return std::nullopt;
    }
};

// Reads in binary mode so that segment bytes arrive unchanged. A file that cannot be opened gives
// an empty string, not an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Has no fields of its own: what the routes need lives in the State and in the values their
// closures capture.
class MediaService final : public Service {
public:
    std::string name() const override { return "media"; }

    // NOLINTBEGIN(readability-function-size): the service's route table, each path beside its answer
    void install(Context& context) override {
        // Must run before a handler first asks for a programme, because the schedule's catalogue
        // is built once, from the show count set at that moment.
        setLiveScheduleShows(context.options.shows);
        // An unknown name falls back to the schedule rule; an unset variable leaves the current
        // setting as it is.
        if (const char* free = std::getenv("OSTREL_MEDIA_FREE_PROGRAMMES"))
            setFreeProgrammes(freeProgrammesNamed(free).value_or(FreeProgrammes::schedule));
        // The media never changes for a profile, so sandboxes may share one folder of it and make it
        // once between them (OSTREL_MEDIA_CACHE); otherwise it lies in the data folder.
        const char* shared = std::getenv("OSTREL_MEDIA_CACHE");
        // The first choice that is set wins: the shared cache, then the data folder, then a folder
        // under the system's temporary one. An empty cache variable counts as unset.
        const fs::path root = shared && *shared                 ? fs::path(shared)
                              : context.options.dataDir.empty() ? fs::temp_directory_path() / "ostrel-sandbox"
                                                                : fs::path(context.options.dataDir);
        // Each handler holds a copy of this pointer, so the State lives as long as the last of
        // them. The journal is held by plain pointer and must outlive the handlers.
        auto state = std::make_shared<State>(MediaProfile::fromEnvironment(), root);
        Journal* journal = &context.journal;
        const std::string origin = context.origin;

        // Answers, journals, and applies any fault. Returns false when the request is finished.
        auto begin = [state, journal](const httplib::Request& req, httplib::Response& res) {
            // Faults come before the readiness and token checks, so a faulted request needs no
            // valid token, and its count goes down even if it would have been refused anyway.
            if (auto fault = state->faultFor(req.path)) {
                // The sleep holds up the thread that runs this handler. The request then falls
                // through to the 404 below.
                if (fault->action == "stall")
                    std::this_thread::sleep_for(std::chrono::seconds(fault->seconds));
                if (fault->action == "missing" || fault->action == "stall") {
                    res.status = 404;
                    journal->record("media", req, 404);
                    return false;
                }
                if (fault->action == "forbidden") {
                    res.status = 403;
                    res.set_content("token expired", "text/plain");
                    journal->record("media", req, 403);
                    return false;
                }
                if (fault->action == "corrupt") {
                    // 7520 bytes, the size of 40 transport stream packets, but filled with 0x5a
                    // where each packet should open with the sync byte 0x47. The status stays a
                    // success, so the player meets the damage while parsing and not as an HTTP
                    // error.
                    res.set_content(std::string(188 * 40, '\x5a'), "video/mp2t");
                    journal->record("media", req, 200);
                    return false;
                }
            }
            // A request that arrives while the media is still being made waits here, and gets a
            // 503 if the wait ends without it.
            if (!state->library.waitReady(120)) {
                res.status = 503;
                res.set_content("media is not ready", "text/plain");
                journal->record("media", req, 503);
                return false;
            }
            return true;
        };
        // An entitled stream needs a token for its resource on every request.
        auto authorised = [journal](const httplib::Request& req, httplib::Response& res,
                                    const std::string& resource) {
            // An absent parameter reads as an empty string, which the check reports as a missing
            // token. The clock is cut to seconds to match the expiry in the token.
            const TokenCheck check = checkMediaToken(req.get_param_value("token"), resource, nowMs() / 1000);
            if (check == TokenCheck::valid)
                return true;
            // The body names the check that failed, so a test can tell an expired token from one
            // for another resource.
            res.status = 403;
            res.set_content(std::string("media token ") + tokenCheckName(check), "text/plain");
            journal->record("media", req, 403);
            return false;
        };
        // Builds the query that playlists append to their links. The token was decoded when the
        // request was parsed, so it is encoded again here. Without a token the result is empty and
        // the links get no question mark.
        auto tokenQuery = [](const httplib::Request& req) {
            return req.has_param("token")
                       ? "token=" + httplib::detail::encode_query_param(req.get_param_value("token"))
                       : std::string();
        };
        // Sets no status, so the answer goes out with the library's default of 200, the same value
        // the journal gets.
        auto reply = [journal](const httplib::Request& req, httplib::Response& res, const std::string& body,
                               const char* type) {
            res.set_content(body, type);
            journal->record("media", req, 200);
        };
        auto notFound = [journal](const httplib::Request& req, httplib::Response& res) {
            res.status = 404;
            journal->record("media", req, 404);
        };

        // On demand. /media/vod/<guid>/... needs a token for "vod/<guid>"; /media/clips/<guid>/... is free.
        const std::string guid = "([A-Za-z0-9._-]{1,80})";
        // Both kinds get the same four routes. The handlers capture by value because kind,
        // entitled and guard end with each pass of the loop.
        for (const std::string& kind : std::array<std::string, 2>{"vod", "clips"}) {
            const bool entitled = kind == "vod";
            // False means the answer is already written and journalled, so a handler must return
            // at once. The order matters: begin runs first, so a fault wins over a token refusal.
            auto guard = [=](const httplib::Request& req, httplib::Response& res) {
                return begin(req, res) && (!entitled || authorised(req, res, "vod/" + req.matches[1].str()));
            };
            context.http.Get("/media/" + kind + "/" + guid + "/master.m3u8", [=](const httplib::Request& req,
                                                                                 httplib::Response& res) {
                if (guard(req, res))
                    reply(req, res, masterPlaylist(state->library.profile(), tokenQuery(req)),
                          "application/vnd.apple.mpegurl");
            });
            context.http.Get("/media/" + kind + "/" + guid + "/(hi|lo|captions)\\.m3u8",
                             [=](const httplib::Request& req, httplib::Response& res) {
                                 if (!guard(req, res))
                                     return;
                                 const auto& profile = state->library.profile();
                                 // The pattern lets hi and lo through whatever the profile holds,
                                 // so a size it lacks is turned away here. Captions are not a
                                 // rendition and skip the lookup.
                                 if (req.matches[2] != "captions" && !profile.rendition(req.matches[2]))
                                     return notFound(req, res);
                                 reply(req, res,
                                       vodMediaPlaylist(profile, vodTimeline(profile, req.matches[1]),
                                                        req.matches[2], tokenQuery(req)),
                                       "application/vnd.apple.mpegurl");
                             });
            // The guid serves for the token check and does not choose the file: the clip is named
            // by its own id, so streams share the stored segments. Four digits at most keep the
            // index within an int.
            context.http.Get(
                "/media/" + kind + "/" + guid + "/seg/([a-z0-9]+)/(hi|lo|captions)/([0-9]{1,4})\\.(ts|vtt)",
                [=](const httplib::Request& req, httplib::Response& res) {
                    if (!guard(req, res))
                        return;
                    const auto& lib = state->library;
                    const Asset* asset = lib.profile().episodeOrAd(req.matches[2]);
                    const int index = std::stoi(req.matches[4]);
                    if (!asset || index >= lib.profile().segmentCount(*asset))
                        return notFound(req, res);
                    const bool vtt = req.matches[3] == "captions";
                    // The extension must agree with the folder: captions/3.vtt passes, while
                    // captions/3.ts and hi/3.vtt get a 404.
                    if (vtt != (req.matches[5] == "vtt"))
                        return notFound(req, res);
                    char file[32];
                    // Links carry the plain index and files a padded one: index 7 is s007.ts, or
                    // c007.vtt for captions.
                    std::snprintf(file, sizeof file, vtt ? "c%03d.vtt" : "s%03d.ts", index);
                    const fs::path path = vtt ? lib.captionDir(asset->id) / file
                                              : lib.renditionDir(asset->id, req.matches[3]) / file;
                    reply(req, res, readFile(path), vtt ? "text/vtt" : "video/mp2t");
                });
            context.http.Get("/media/" + kind + "/" + guid + "/cues.json", [=](const httplib::Request& req,
                                                                               httplib::Response& res) {
                // Runs begin alone, so cues answer without a token for both kinds, though faults
                // still apply to them.
                if (!begin(req, res))
                    return;
                const auto& profile = state->library.profile();
                reply(req, res,
                      vodCues(profile, vodTimeline(profile, req.matches[1]), req.matches[1], origin).dump(),
                      "application/json");
            });
        }

        // Live. Every channel plays the same endless loop; all of it needs a token for "live/<channel>".
        const std::string channel = "([A-Za-z0-9_-]{1,40})";
        // Lets a request in on a valid token, or with no token while the current programme is
        // free. On a refusal, authorised repeats the check in order to write the 403 with its
        // reason. A bad token is refused even during a free programme.
        auto liveGuard = [=](const httplib::Request& req, httplib::Response& res) {
            if (!begin(req, res))
                return false;
            // While the programme on air needs no provider, the stream plays without a token too.
            if (liveRequestAllowed(state->library.profile(), req.get_param_value("token"),
                                   req.matches[1].str(), nowMs() / 1000))
                return true;
            return authorised(req, res, "live/" + req.matches[1].str());
        };
        context.http.Get("/media/live/" + channel + "/master.m3u8",
                         [=](const httplib::Request& req, httplib::Response& res) {
                             if (liveGuard(req, res))
                                 reply(req, res, masterPlaylist(state->library.profile(), tokenQuery(req)),
                                       "application/vnd.apple.mpegurl");
                         });
        context.http.Get("/media/live/" + channel + "/(hi|lo|captions)\\.m3u8",
                         [=](const httplib::Request& req, httplib::Response& res) {
                             if (liveGuard(req, res))
                                 reply(req, res,
                                       liveMediaPlaylist(state->library.profile(), req.matches[2], nowMs(),
                                                         tokenQuery(req)),
                                       "application/vnd.apple.mpegurl");
                         });
        // Live links name a sequence number and no clip. Fifteen digits fit in 64 bits, and the
        // number need not lie in the current window, since each one maps to a clip by arithmetic.
        context.http.Get("/media/live/" + channel + "/seg/(hi|lo|captions)/([0-9]{1,15})\\.(ts|vtt)",
                         [=](const httplib::Request& req, httplib::Response& res) {
                             if (!liveGuard(req, res))
                                 return;
                             const auto& lib = state->library;
                             const bool vtt = req.matches[2] == "captions";
                             if (vtt != (req.matches[4] == "vtt"))
                                 return notFound(req, res);
                             const LiveSegment segment =
                                 liveSegment(lib.profile(), std::stoll(req.matches[3]));
                             char file[32];
                             std::snprintf(file, sizeof file, vtt ? "c%03d.vtt" : "s%03d.ts", segment.index);
                             const fs::path path =
                                 vtt ? lib.captionDir(segment.asset->id) / file
                                     : lib.renditionDir(segment.asset->id, req.matches[2]) / file;
                             reply(req, res, readFile(path), vtt ? "text/vtt" : "video/mp2t");
                         });
        // What is on, and what comes next: ?at=<unix seconds>&count=N (default now, 4).
        context.http.Get("/media/live/" + channel + "/programmes.json", [=](const httplib::Request& req,
                                                                            httplib::Response& res) {
            // This route skips begin, so it neither waits for the media nor takes part in faults,
            // and it asks for no token.
            int64_t at = nowMs() / 1000;
            int count = 4;
            try {
                if (req.has_param("at"))
                    at = std::stoll(req.get_param_value("at"));
                // Clamped to 1 to 48, so the list below has a first and a last entry: 0 becomes 1
                // and 100 becomes 48.
                if (req.has_param("count"))
                    count = std::clamp(std::stoi(req.get_param_value("count")), 1, 48);
            } catch (const std::exception&) {
                // Reached when a number does not parse or does not fit its type.
                res.status = 400;
                journal->record("media", req, 400);
                return;
            }
            const auto& profile = state->library.profile();
            nlohmann::json list = nlohmann::json::array();
            // Steps of one slot length land in consecutive slots, wherever in the first slot the
            // time falls.
            for (int i = 0; i < count; ++i)
                list.push_back(
                    programmeJson(programmeAt(profile, at + int64_t(i) * profile.programmeSeconds)));
            // Breaks are listed for whole slots and not from the time asked for. With 1800-second
            // slots, at=2000 and count=4 cover 1800 to 9000.
            const int64_t from = list.front()["start"].get<int64_t>();
            const int64_t to = list.back()["end"].get<int64_t>();
            reply(req, res,
                  nlohmann::json{{"channel", req.matches[1].str()},
                                 {"programmeSeconds", profile.programmeSeconds},
                                 {"programmes", list},
                                 {"breaks", liveCues(profile, from, to, req.matches[1].str(), origin)}}
                      .dump(),
                  "application/json");
        });

        // Which programmes need no provider: POST ?which=schedule|none|all.
        context.http.Post("/media/control/free-programmes",
                          [=](const httplib::Request& req, httplib::Response& res) {
                              // An absent or unknown name gets a 400 and changes nothing. The
                              // setting is shared by the whole process and counts from the next
                              // request on.
                              const auto which = freeProgrammesNamed(req.get_param_value("which"));
                              res.status = which ? 204 : 400;
                              if (which)
                                  setFreeProgrammes(*which);
                              journal->record("media", req, res.status);
                          });

        // Starts generating the media (when not cached) without waiting for it: 200 when ready, else 202.
        context.http.Get("/media/prepare", [=](const httplib::Request& req, httplib::Response& res) {
            // Called before ready is read, so polling this route both starts the work and reports
            // on it.
            state->library.prepare();
            res.status = state->library.ready() ? 200 : 202;
            journal->record("media", req, res.status);
        });

        // Ad click-through pages and tracking beacons.
        context.http.Get(
            "/media/ads/([a-z0-9]+)/visit", [=](const httplib::Request& req, httplib::Response& res) {
                reply(req, res, "<!doctype html><title>Advertiser</title><h1>Thanks for visiting</h1>",
                      "text/html");
            });
        context.http.Get("/media/ads/([a-z0-9]+)/track",
                         [=](const httplib::Request& req, httplib::Response& res) {
                             // The event and guid in the query are not read here; the journal
                             // entry is the beacon's whole effect.
                             res.status = 204;
                             journal->record("media", req, 204);
                         });

        // Faults: POST {"match": "<path part>", "action": "missing|corrupt|stall|forbidden", "count": N,
        // "seconds": S, "after": N}; DELETE clears them all.
        context.http.Post("/media/faults", [=](const httplib::Request& req, httplib::Response& res) {
            // With exceptions off, bad JSON gives a discarded value, which is not an object. The
            // object test must stay first below, because value throws on other types.
            const auto body = nlohmann::json::parse(req.body, nullptr, false);
            static const std::regex actions("missing|corrupt|stall|forbidden");
            if (!body.is_object() || !body.value("match", nlohmann::json()).is_string() ||
                !body.value("action", nlohmann::json()).is_string() ||
                !std::regex_match(body["action"].get<std::string>(), actions)) {
                res.status = 400;
                res.set_content(R"({"error":"needs match and a known action"})", "application/json");
                journal->record("media", req, 400);
                return;
            }
            // Without a count the fault lasts until cleared. A count of 2 with after 3 gives three
            // normal answers, two faulted ones, then normal ones again.
            Fault fault{body["match"], body["action"], body.value("count", -1), body.value("seconds", 30),
                        body.value("after", 0)};
            {
                std::lock_guard lock(state->mutex);
                state->faults.push_back(fault);
            }
            res.status = 201;
            journal->record("media", req, 201);
        });
        // A stall already under way sleeps on its own copy of the fault, so clearing the list does
        // not cut it short.
        context.http.Delete("/media/faults", [=](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(state->mutex);
            state->faults.clear();
            res.status = 204;
            journal->record("media", req, 204);
        });
    }
    // NOLINTEND(readability-function-size)
};

SANDBOX_REGISTER_SERVICE(MediaService);

} // namespace
} // namespace sandbox::media
