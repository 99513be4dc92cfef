#pragma once

#include <QString>

namespace bench {

/// One cold playback in a process of its own, as a returning viewer signed in with a TV provider
/// starts it: the app opened on a show's page and the first of its episodes that needs a provider
/// tapped, so that the provider check, the entitlement and the media token lie between the tap and
/// the picture. Writes `tap` and `first-video-frame` (the frame swapped after the first picture
/// reached the sink), `kept-playing` as the bare player does, and with `seekToStream` >= 0, `seek`
/// four seconds later, `seek-drawn` and `seek-landed` (playing went on from the point sought), in
/// the app's timing-marks form. The seek goes to that stream position (ads included) through the
/// engine, as the viewer's scrubber does. Runs until it is ended.
///
/// With `castTo`, the episode is cast instead: once the receiver of that name is found the app
/// connects to it, and then the episode is tapped, as a viewer with a session open does. Only
/// `tap` is written; the receiver itself tells when its first picture reached its screen.
/// Records the episode of that guid as watched to its end in the data folder, through the app's
/// own watch history, so that the app's own program opened on it next starts it from the
/// beginning, as the bench's player does; and stores the viewer's answer to the notification
/// question, as a returning viewer's folder holds it, so that the question is not put over the
/// episode.
int runWatchedChild(const QString& origin, const QString& dataDir, const QString& guid);
/// Stores the viewer's answer to the notification question in the data folder, as a returning
/// viewer's folder holds it, so that the app's own program launched on it does not put the
/// question over home.
int runAnsweredChild(const QString& origin, const QString& dataDir);

int runPlayerChild(const QString& origin, const QString& dataDir, const QString& showLink,
                   double seekToStream, const QString& castTo = {});

} // namespace bench
