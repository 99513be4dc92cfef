#pragma once

#include "content/Catalogue.h"

#include <QImage>

#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace sandbox::content {

/// What a picture shows: the kind decides its composition, the rest its look.
struct ArtworkDesign {
    enum class Kind { KeyArt, Poster, Still, Slide } kind = Kind::KeyArt;
    std::string title;
    std::string overline; // small text above the title: the genre or a label
    std::string genre;
    Palette palette{};
    std::uint64_t seed = 0;
    bool withTitle = true;
};

/// Paints the show's key art, posters, episode stills and carousel art: dark gradients, light
/// and shapes that suit the genre, and the title set in Inter when the font is installed. Works
/// on any thread and needs no display.
QImage paintArtwork(const ArtworkDesign& design, int width, int height);

/// The design of an image resource id, or none when the id names no picture of the catalogue.
std::optional<ArtworkDesign> artworkDesignFor(const Catalogue& catalogue, const std::string& imageId);

/// Encoded pictures by image id and derivative, painted on first request and kept in memory and,
/// when a folder is given, on disk.
class ArtworkCache {
public:
    ArtworkCache(const Catalogue& catalogue, std::string folder);

    struct Picture {
        std::string bytes;
        std::string contentType;
    };
    /// The picture of an image id at a derivative ("landscape.widescreen.size640.x2" or
    /// "original"), as JPEG (PNG where no JPEG writer is available); none when either is unknown.
    std::optional<Picture> picture(const std::string& imageId, const std::string& derivative);

    /// The picture of a brand's sign-in choice: the first shows' key art side by side under a dark
    /// veil, as PNG; none for a brand the sandbox does not know.
    std::optional<Picture> authForkPicture(const std::string& brand);

private:
    const Catalogue& m_catalogue;
    std::string m_folder;
    std::mutex m_mutex;
    std::list<std::string> m_order; // most recent last
    std::unordered_map<std::string, Picture> m_pictures;
};

} // namespace sandbox::content
