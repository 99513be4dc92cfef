#pragma once

namespace ostrel {

/// Failures the engine reports after recovery has given up. The code is the player's numeric type
/// ("-102"), which the library's error carries as "S-" followed by it.
enum class PlaybackFailure { unsupportedAddress, notFound, refused, network, undecodable, stalled };
const char* playbackFailureCode(PlaybackFailure failure);

} // namespace ostrel
