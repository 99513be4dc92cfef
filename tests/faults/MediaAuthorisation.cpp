#include "faults/MediaAuthorisation.h"

#include <QMessageAuthenticationCode>
#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>

namespace ostrel::testing {
namespace {

QByteArray mediaKey() {
    const QByteArray given = qgetenv("OSTREL_SANDBOX_MEDIA_KEY");
    return given.isEmpty() ? QByteArrayLiteral("sandbox-media-key") : given;
}

QByteArray signature(const std::string& stream, const std::string& expiry) {
    return QMessageAuthenticationCode::hash(QByteArray::fromStdString(stream + "~" + expiry), mediaKey(),
                                            QCryptographicHash::Sha256)
        .toHex();
}

bool signedFor(const std::string& token, const std::string& stream) {
    const size_t first = token.find('~');
    const size_t second = first == std::string::npos ? first : token.find('~', first + 1);
    if (second == std::string::npos || token.compare(0, first, stream) != 0 || first != stream.size())
        return false;
    return token.substr(second + 1) ==
           signature(stream, token.substr(first + 1, second - first - 1)).toStdString();
}

/// Whether the token a request carried, as the journal shows it (its last characters), is one the
/// sandbox issued and signed for that stream.
bool authorisedBy(const std::optional<std::string>& shown, const std::string& stream,
                  const std::vector<std::string>& issued) {
    return shown && std::any_of(issued.begin(), issued.end(), [&](const std::string& token) {
               return journalShown(token) == *shown && signedFor(token, stream);
           });
}

/// A request for a stream's media, as the check reads it from the journal.
struct MediaRequest {
    std::string stream; // "vod/<guid>" (for clips too) or "live/<channel>"
    std::string guid;   // on demand
    bool master = false;
    std::optional<std::string> token; // as the journal shows it
    /// The media service's own answer: served (200) or refused for its token (403). Empty when a
    /// fault answered in its place, or the service answered something else.
    std::optional<bool> served;
    std::string text;
};

std::optional<MediaRequest> mediaRequest(const JournalEntry& entry) {
    if (entry.method != "GET")
        return std::nullopt;
    const QStringList parts = QString::fromStdString(entry.path).split(QLatin1Char('/'));
    // "", "media", "vod" | "clips" | "live", guid or channel, playlist or "seg"...
    if (parts.size() < 5 || parts[1] != QStringLiteral("media") ||
        parts.last() == QStringLiteral("cues.json") || parts.last() == QStringLiteral("programmes.json"))
        return std::nullopt;
    MediaRequest request;
    const std::string kind = parts[2].toStdString();
    if (kind == "vod" || kind == "clips") {
        request.guid = parts[3].toStdString();
        request.stream = "vod/" + request.guid;
    } else if (kind == "live") {
        request.stream = "live/" + parts[3].toStdString();
    } else {
        return std::nullopt;
    }
    request.master = parts.size() == 5 && parts[4] == QStringLiteral("master.m3u8");
    request.token = entry.queryItem("token");
    if (entry.service == "media" && (entry.status == 200 || entry.status == 403))
        request.served = entry.status == 200;
    request.text = "GET " + entry.path + " (" +
                   (request.token ? "a token not the sandbox's for it" : "no token") + "), " + entry.service +
                   " " + std::to_string(entry.status);
    return request;
}

/// Counts the requests of one stream, and keeps the first.
struct Tally {
    int count = 0;
    std::string first;
    void add(const MediaRequest& request) {
        if (count++ == 0)
            first = request.text;
    }
};

/// How many requests of a live stream, after it was reopened with a token, may still reread the
/// addresses of its free form: the journal has no times, and a few seconds of the stream are a few
/// playlists and segments.
constexpr int kRereadsAfterTheToken = 30;

/// One live stream as it goes.
struct LiveStream {
    /// Opened without a token, and served: the programme on air was open to everyone.
    bool freeForm = false;
    /// Requests left in which the free form's refused addresses may still be read again.
    int rereads = 0;
    /// Opened without a token and refused, waiting for the app to ask with a token.
    std::optional<MediaRequest> refusedOpening;
};

} // namespace

std::string signedMediaToken(const std::string& stream, std::int64_t expiresUnix) {
    const std::string expiry = std::to_string(expiresUnix);
    return stream + "~" + expiry + "~" + signature(stream, expiry).toStdString();
}

std::vector<std::string>
unauthorisedMediaRequests(const std::vector<JournalEntry>& journal, const std::vector<std::string>& issued,
                          const std::function<bool(const std::string& guid)>& needsProvider) {
    std::map<std::string, Tally> found;
    std::map<std::string, LiveStream> live;
    std::map<std::string, bool> entitled;
    const auto settle = [&](LiveStream& stream) {
        if (stream.refusedOpening)
            found[stream.refusedOpening->stream].add(*stream.refusedOpening);
        stream.refusedOpening.reset();
    };
    for (const JournalEntry& entry : journal) {
        const std::optional<MediaRequest> request = mediaRequest(entry);
        if (!request)
            continue;
        const bool authorised = authorisedBy(request->token, request->stream, issued);
        if (!request->guid.empty()) {
            auto known = entitled.find(request->guid);
            if (known == entitled.end())
                known = entitled.emplace(request->guid, needsProvider(request->guid)).first;
            if (known->second && !authorised)
                found[request->stream].add(*request);
            continue;
        }
        LiveStream& stream = live[request->stream];
        const bool rereading = stream.rereads > 0;
        stream.rereads = std::max(0, stream.rereads - 1);
        if (authorised) {
            stream.refusedOpening.reset(); // refused as it opened for free, then asked with a token
            if (request->master) {
                stream.rereads = stream.freeForm ? kRereadsAfterTheToken : 0;
                stream.freeForm = false;
            }
        } else if (request->token) {
            found[request->stream].add(*request);
        } else if (!request->served) {
            // A fault answered, or the service answered something else: no verdict on the programme.
        } else if (request->master) {
            settle(stream);
            stream.freeForm = *request->served;
            stream.rereads = 0;
            if (!stream.freeForm)
                stream.refusedOpening = *request;
        } else if (!*request->served && !stream.freeForm && !rereading) {
            found[request->stream].add(*request);
        }
    }
    for (auto& [name, stream] : live)
        settle(stream);
    std::vector<std::string> lines;
    for (const auto& [stream, tally] : found)
        lines.push_back(stream + ": " + std::to_string(tally.count) + " request" +
                        (tally.count == 1 ? "" : "s") + " without its authorisation, the first " +
                        tally.first);
    return lines;
}

std::set<std::string>
authorisedEntitledVideos(const std::vector<JournalEntry>& journal, const std::vector<std::string>& issued,
                         const std::function<bool(const std::string& guid)>& needsProvider) {
    std::set<std::string> videos;
    for (const JournalEntry& entry : journal) {
        const std::optional<MediaRequest> request = mediaRequest(entry);
        if (request && !request->guid.empty() && request->served.value_or(false) &&
            authorisedBy(request->token, request->stream, issued) && needsProvider(request->guid))
            videos.insert(request->guid);
    }
    return videos;
}

} // namespace ostrel::testing
