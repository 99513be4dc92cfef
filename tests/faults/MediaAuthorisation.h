#pragma once

#include "support/SandboxJournal.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ostrel::testing {

/// A media token as the sandbox signs it for a stream ("vod/<guid>", "live/<channel>"), with its key.
std::string signedMediaToken(const std::string& stream, std::int64_t expiresUnix);

/// The requests of the sandbox's journal that asked for an entitled
/// stream's media without its authorisation, one line per stream: how many, and the first of them.
/// `issued` holds the media tokens the sandbox handed out, whole (the journal shows only their last
/// characters); `needsProvider` tells whether the on-demand video of that guid needs a TV provider.
///
/// What "without authorisation" means. The media are a stream's playlists and segments (not its ad
/// cue list or programme list, which are public), asked for with GET. A request is authorised when
/// it carries a token the sandbox signed for that stream: one it issued to the app (nobody else
/// holds its key), whether or not it has expired since: one of `issued`, shown as the journal
/// shows it (its last four characters, so a made-up token that happened to end alike, one in
/// 65536, would pass). Otherwise:
/// - An on-demand video that needs a provider is never to be asked for without one, whatever the
///   answer: refused by the media service, cut short by a fault, or served.
/// - The live stream needs one only while the programme on air does, which is the media service's
///   verdict at that moment: a request without a token that it served was for a programme open to
///   everyone, and one that a fault (or another answer) stood in for has no verdict and is not
///   counted. The app opens the stream without a token while the programme on air is open to
///   everyone (its free form); once the next programme needs a provider, that stream's requests are
///   refused until the app reopens it with a token, and the demuxer may still reread the free form's
///   addresses a few seconds after (the next few requests: the journal has no times). So a refused
///   request without a token counts when it belongs to no free form, and a master playlist refused
///   without a token counts unless the app next asks for the stream with a token (the programme
///   changed just as the app opened the stream for free).
/// - A token that is not the sandbox's for that stream (another stream's, or made up) is no
///   authorisation, live or on demand.
std::vector<std::string>
unauthorisedMediaRequests(const std::vector<JournalEntry>& journal, const std::vector<std::string>& issued,
                          const std::function<bool(const std::string& guid)>& needsProvider);

/// The on-demand videos that need a TV provider whose media the media service served against a
/// token it signed for them: the proof that the road played an entitled video with its authorisation
/// at all, so that finding no request without one means something.
std::set<std::string>
authorisedEntitledVideos(const std::vector<JournalEntry>& journal, const std::vector<std::string>& issued,
                         const std::function<bool(const std::string& guid)>& needsProvider);

} // namespace ostrel::testing
