/*
 * Keeps one table of images from which both the enum and, in the source file, the array of records
 * are generated, so a case and its record can't drift apart. A name arriving as text is matched to
 * a case, the case indexes its record, and the record's artwork together with the brand gives the
 * path to load. The table is fixed at compile time, so no call has to come first. A new image
 * takes one row here and its artwork file; a row with no such file still compiles, and only
 * drawing it shows the gap.
 */
#pragma once

#include "config/Brand.h"

#include <QSize>
#include <QString>

#include <optional>
#include <string_view>

namespace ostrel {

// The named images of the app: case, name, vector artwork (resources/icons/<artwork>.svg; "{brand}"
// in it stands for the brand's key, for artwork each brand has its own of), its natural size in
// points (0: drawn at whatever size it is shown), whether it is the selected state, and whether it
// is a one-colour glyph that takes a tint.
#define OSTREL_IMAGE_ASSETS(X)                                                                               \
    X(ScheduleBackgroundDawn, "ScheduleBackgroundDawn", "schedule-background-dawn", 0, false, false)         \
    X(ScheduleBackgroundDawnIPadLandscape, "ScheduleBackgroundDawnIPadLandscape",                            \
      "schedule-background-dawn", 0, false, false)                                                           \
    X(ScheduleBackgroundDaytime, "ScheduleBackgroundDaytime", "schedule-background-daytime", 0, false,       \
      false)                                                                                                 \
    X(ScheduleBackgroundDaytimeIPadLandscape, "ScheduleBackgroundDaytimeIPadLandscape",                      \
      "schedule-background-daytime", 0, false, false)                                                        \
    X(ScheduleBackgroundPrimetime, "ScheduleBackgroundPrimetime", "schedule-background-primetime", 0, false, \
      false)                                                                                                 \
    X(ScheduleBackgroundPrimetimeIPadLandscape, "ScheduleBackgroundPrimetimeIPadLandscape",                  \
      "schedule-background-primetime", 0, false, false)                                                      \
    X(ScheduleBackgroundLatenight, "ScheduleBackgroundLatenight", "schedule-background-latenight", 0, false, \
      false)                                                                                                 \
    X(ScheduleBackgroundLatenightIPadLandscape, "ScheduleBackgroundLatenightIPadLandscape",                  \
      "schedule-background-latenight", 0, false, false)                                                      \
    X(DefaultThumbnail, "DefaultThumbnail", "default-thumbnail", 0, false, false)                            \
    X(DefaultThumbnailCompact, "DefaultThumbnailCompact", "default-thumbnail", 0, false, false)              \
    X(FavoriteRemoveIcon, "FavoriteRemoveIcon", "favorites-minus", 24, false, true)                          \
    X(AirplayIconLarge, "AirplayIconLarge", "airplay", 44, false, true)                                      \
    X(AirplayIconLargeSelected, "AirplayIconLargeSelected", "airplay", 44, true, true)                       \
    X(AirplayIconSmall, "AirplayIconSmall", "airplay", 24, false, true)                                      \
    X(AirplayIconSmallSelected, "AirplayIconSmallSelected", "airplay", 24, true, true)                       \
    X(AuthBackIcon, "AuthBackIcon", "back", 24, false, true)                                                 \
    X(BackIcon, "BackIcon", "back", 24, false, true)                                                         \
    X(BackIconSelected, "BackIconSelected", "back", 24, true, true)                                          \
    X(CCIconLarge, "CCIconLarge", "cc", 44, false, true)                                                     \
    X(CCIconLargeSelected, "CCIconLargeSelected", "cc", 44, true, true)                                      \
    X(CCIconSmall, "CCIconSmall", "cc", 24, false, true)                                                     \
    X(CCIconSmallSelected, "CCIconSmallSelected", "cc", 24, true, true)                                      \
    X(CircleHighlight, "CircleHighlight", "circle-highlight", 0, false, false)                               \
    X(CircleHighlightLarge, "CircleHighlightLarge", "circle-highlight", 44, false, false)                    \
    X(CloseIconLarge, "CloseIconLarge", "close", 44, false, true)                                            \
    X(CloseIconLargeSelected, "CloseIconLargeSelected", "close", 44, true, true)                             \
    X(CloseIconSmall, "CloseIconSmall", "close", 24, false, true)                                            \
    X(CloseIconSmallSelected, "CloseIconSmallSelected", "close", 24, true, true)                             \
    X(CTAIcon, "CTAIcon", "cta", 24, false, true)                                                            \
    X(DeleteIcon, "DeleteIcon", "delete", 24, false, true)                                                   \
    X(DownArrowIcon, "DownArrowIcon", "down-arrow", 24, false, true)                                         \
    X(DownArrowIconSelected, "DownArrowIconSelected", "down-arrow", 24, true, true)                          \
    X(FavoritesIcon, "FavoritesIcon", "favorites", 24, false, true)                                          \
    X(FavoritesIconSelected, "FavoritesIconSelected", "favorites", 24, true, true)                           \
    X(FavoritesMinusIcon, "FavoritesMinusIcon", "favorites-minus", 24, false, true)                          \
    X(FavoritesPlusIcon, "FavoritesPlusIcon", "favorites-plus", 24, false, true)                             \
    X(FavoritesPlusIconSmall, "FavoritesPlusIconSmall", "favorites-plus", 24, false, true)                   \
    X(FullscreenIconLarge, "FullscreenIconLarge", "fullscreen", 44, false, true)                             \
    X(FullscreenIconLargeSelected, "FullscreenIconLargeSelected", "fullscreen", 44, true, true)              \
    X(FullscreenIconSmall, "FullscreenIconSmall", "fullscreen", 24, false, true)                             \
    X(FullscreenIconSmallSelected, "FullscreenIconSmallSelected", "fullscreen", 24, true, true)              \
    X(GoogleCastConnectedIconLarge, "GoogleCastConnectedIconLarge", "cast-connected", 44, false, true)       \
    X(GoogleCastConnectedIconLargeSelected, "GoogleCastConnectedIconLargeSelected", "cast-connected", 44,    \
      true, true)                                                                                            \
    X(GoogleCastConnectedIconSmall, "GoogleCastConnectedIconSmall", "cast-connected", 24, false, true)       \
    X(GoogleCastConnectedIconSmallSelected, "GoogleCastConnectedIconSmallSelected", "cast-connected", 24,    \
      true, true)                                                                                            \
    X(GoogleCastConnecting1IconLarge, "GoogleCastConnecting1IconLarge", "cast-connecting-1", 44, false,      \
      true)                                                                                                  \
    X(GoogleCastConnecting1IconSmall, "GoogleCastConnecting1IconSmall", "cast-connecting-1", 24, false,      \
      true)                                                                                                  \
    X(GoogleCastConnecting2IconLarge, "GoogleCastConnecting2IconLarge", "cast-connecting-2", 44, false,      \
      true)                                                                                                  \
    X(GoogleCastConnecting2IconSmall, "GoogleCastConnecting2IconSmall", "cast-connecting-2", 24, false,      \
      true)                                                                                                  \
    X(GoogleCastConnecting3IconLarge, "GoogleCastConnecting3IconLarge", "cast", 44, false, true)             \
    X(GoogleCastConnecting3IconSmall, "GoogleCastConnecting3IconSmall", "cast", 24, false, true)             \
    X(GoogleCastDownArrowIconLarge, "GoogleCastDownArrowIconLarge", "down-arrow", 44, false, true)           \
    X(GoogleCastDownArrowIconLargeSelected, "GoogleCastDownArrowIconLargeSelected", "down-arrow", 44, true,  \
      true)                                                                                                  \
    X(GoogleCastDownArrowIconSmall, "GoogleCastDownArrowIconSmall", "down-arrow", 24, false, true)           \
    X(GoogleCastDownArrowIconSmallSelected, "GoogleCastDownArrowIconSmallSelected", "down-arrow", 24, true,  \
      true)                                                                                                  \
    X(GoogleCastIconLarge, "GoogleCastIconLarge", "cast", 44, false, true)                                   \
    X(GoogleCastIconLargeSelected, "GoogleCastIconLargeSelected", "cast", 44, true, true)                    \
    X(GoogleCastIconSmall, "GoogleCastIconSmall", "cast", 24, false, true)                                   \
    X(GoogleCastIconSmallSelected, "GoogleCastIconSmallSelected", "cast", 24, true, true)                    \
    X(GoogleCastPauseIcon, "GoogleCastPauseIcon", "pause", 24, false, true)                                  \
    X(GoogleCastPauseIconSelected, "GoogleCastPauseIconSelected", "pause", 24, true, true)                   \
    X(GoogleCastPlayIcon, "GoogleCastPlayIcon", "play", 24, false, true)                                     \
    X(GoogleCastPlayIconSelected, "GoogleCastPlayIconSelected", "play", 24, true, true)                      \
    X(GoogleCastVolumeIcon, "GoogleCastVolumeIcon", "volume", 24, false, true)                               \
    X(GoogleCastVolumeHandle, "GoogleCastVolumeHandle", "handle", 24, false, true)                           \
    X(InfoIconFilled, "InfoIconFilled", "info-filled", 24, false, true)                                      \
    X(InfoIconOutline, "InfoIconOutline", "info-outline", 24, false, true)                                   \
    X(LiveThumbnailLarge, "LiveThumbnailLarge", "live-thumbnail", 44, false, false)                          \
    X(LiveThumbnailSmall, "LiveThumbnailSmall", "live-thumbnail", 24, false, false)                          \
    X(LiveTile, "LiveTile", "live-tile", 0, false, false)                                                    \
    X(LiveTileEnableLocation, "LiveTileEnableLocation", "live-tile-enable-location", 0, false, false)        \
    X(LiveVideoIconLarge, "LiveVideoIconLarge", "live", 44, false, true)                                     \
    X(LiveVideoIconSmall, "LiveVideoIconSmall", "live", 24, false, true)                                     \
    X(MinimizeIconLarge, "MinimizeIconLarge", "minimize", 44, false, true)                                   \
    X(MinimizeIconLargeSelected, "MinimizeIconLargeSelected", "minimize", 44, true, true)                    \
    X(MinimizeIconSmall, "MinimizeIconSmall", "minimize", 24, false, true)                                   \
    X(MinimizeIconSmallSelected, "MinimizeIconSmallSelected", "minimize", 24, true, true)                    \
    X(PauseIconLarge, "PauseIconLarge", "pause", 44, false, true)                                            \
    X(PauseIconLargeSelected, "PauseIconLargeSelected", "pause", 44, true, true)                             \
    X(PauseIconMedium, "PauseIconMedium", "pause", 32, false, true)                                          \
    X(PauseIconMediumSelected, "PauseIconMediumSelected", "pause", 32, true, true)                           \
    X(PauseIconSmall, "PauseIconSmall", "pause", 24, false, true)                                            \
    X(PauseIconSmallSelected, "PauseIconSmallSelected", "pause", 24, true, true)                             \
    X(PlayIconLarge, "PlayIconLarge", "play", 44, false, true)                                               \
    X(PlayIconLargeSelected, "PlayIconLargeSelected", "play", 44, true, true)                                \
    X(PlayIconMedium, "PlayIconMedium", "play", 32, false, true)                                             \
    X(PlayIconMediumSelected, "PlayIconMediumSelected", "play", 32, true, true)                              \
    X(PlayIconSmall, "PlayIconSmall", "play", 24, false, true)                                               \
    X(PlayIconSmallSelected, "PlayIconSmallSelected", "play", 24, true, true)                                \
    X(ProgressBarHandle, "ProgressBarHandle", "handle", 24, false, true)                                     \
    X(ReplayIconLarge, "ReplayIconLarge", "replay", 44, false, true)                                         \
    X(ReplayIconLargeSelected, "ReplayIconLargeSelected", "replay", 44, true, true)                          \
    X(ReplayIconMedium, "ReplayIconMedium", "replay", 32, false, true)                                       \
    X(ReplayIconMediumSelected, "ReplayIconMediumSelected", "replay", 32, true, true)                        \
    X(ReplayIconSmall, "ReplayIconSmall", "replay", 24, false, true)                                         \
    X(ReplayIconSmallSelected, "ReplayIconSmallSelected", "replay", 24, true, true)                          \
    X(RightArrowIcon, "RightArrowIcon", "right-arrow", 24, false, true)                                      \
    X(ScheduleAudioDescription, "ScheduleAudioDescription", "audio-description", 24, false, true)            \
    X(ScheduleIcon, "ScheduleIcon", "schedule", 24, false, true)                                             \
    X(ScheduleIconSelected, "ScheduleIconSelected", "schedule", 24, true, true)                              \
    X(ScheduleLivePlayIcon, "ScheduleLivePlayIcon", "play", 24, false, true)                                 \
    X(SearchCancelIcon, "SearchCancelIcon", "search-cancel", 24, false, true)                                \
    X(SearchFieldIcon, "SearchFieldIcon", "search", 24, false, true)                                         \
    X(SearchIcon, "SearchIcon", "search", 24, false, true)                                                   \
    X(SearchIconSelected, "SearchIconSelected", "search", 24, true, true)                                    \
    X(SeasonSelectorLarge, "SeasonSelectorLarge", "season-selector", 44, false, true)                        \
    X(SeasonSelectorLargeSelected, "SeasonSelectorLargeSelected", "season-selector", 44, true, true)         \
    X(SeasonSelectorSmall, "SeasonSelectorSmall", "season-selector", 24, false, true)                        \
    X(SeasonSelectorSmallSelected, "SeasonSelectorSmallSelected", "season-selector", 24, true, true)         \
    X(ParentalGatingOwl, "ParentalGatingOwl", "parental-gating-owl", 0, false, false)                        \
    X(ParentalGatingOwlIPadLandscape, "ParentalGatingOwliPadLandscape", "parental-gating-owl", 0, false,     \
      false)                                                                                                 \
    X(ParentalGatingButterfly, "ParentalGatingButterfly", "parental-gating-butterfly", 0, false, false)      \
    X(ParentalGatingButterflyIPadLandscape, "ParentalGatingButterflyiPadLandscape",                          \
      "parental-gating-butterfly", 0, false, false)                                                          \
    X(ParentalGatingLadybug, "ParentalGatingLadybug", "parental-gating-ladybug", 0, false, false)            \
    X(ParentalGatingLadybugIPadLandscape, "ParentalGatingLadybugiPadLandscape", "parental-gating-ladybug",   \
      0, false, false)                                                                                       \
    X(SettingsIcon, "SettingsIcon", "settings", 24, false, true)                                             \
    X(SettingsIconSelected, "SettingsIconSelected", "settings", 24, true, true)                              \
    X(ShareIcon, "ShareIcon", "share", 24, false, true)                                                      \
    X(ShareIconLarge, "ShareIconLarge", "share", 44, false, true)                                            \
    X(ShareIconLargeSelected, "ShareIconLargeSelected", "share", 44, true, true)                             \
    X(ShareIconSmall, "ShareIconSmall", "share", 24, false, true)                                            \
    X(ShareIconSmallSelected, "ShareIconSmallSelected", "share", 24, true, true)                             \
    X(ShowsIcon, "ShowsIcon", "shows", 24, false, true)                                                      \
    X(ShowsIconSelected, "ShowsIconSelected", "shows", 24, true, true)                                       \
    X(SignedInIconLarge, "SignedInIconLarge", "signed-in", 44, false, true)                                  \
    X(SignedInIconSmall, "SignedInIconSmall", "signed-in", 24, false, true)                                  \
    X(SignedOutIconLarge, "SignedOutIconLarge", "signed-out", 44, false, true)                               \
    X(SignedOutIconSmall, "SignedOutIconSmall", "signed-out", 24, false, true)                               \
    X(ITunesArtwork, "iTunesArtwork", "app-artwork", 0, false, false)                                        \
    X(LogoLarge, "LogoLarge", "logo-{brand}", 44, false, false)                                              \
    X(LogoSmall, "LogoSmall", "logo-{brand}", 24, false, false)                                              \
    X(NoConnectionIcon, "NoConnectionIcon", "no-connection", 0, false, true)                                 \
    X(MoreEpisodesTile, "MoreEpisodesTile", "more-episodes-tile", 0, false, false)                           \
    X(ExternalPlaybackLiveBackground, "ExternalPlaybackLiveBackground", "external-playback-live-background", \
      0, false, false)                                                                                       \
    X(TextFieldClearNormal, "TextFieldClearNormal", "text-field-clear", 24, false, true)                     \
    X(TextFieldClearError, "TextFieldClearError", "text-field-clear-error", 24, false, false)

// Cases number themselves from 0 in row order: ScheduleBackgroundDawn is 0,
// ScheduleBackgroundDawnIPadLandscape is 1, ScheduleBackgroundDaytime is 2. imageAssetInfo uses
// that number as an array index, so giving a case an explicit value or adding one by hand outside
// the table would make lookups return another image's record or read past the end. Inserting or
// moving a row renumbers the cases after it, which is harmless to code that uses the case names
// but would change the meaning of a number saved somewhere; the image's text name is the form that
// survives reordering.
enum class ImageAsset {
// Keeps the first argument of a row and drops the other five. The macro must still accept all six,
// since the table passes each row whole; adding a column to the table means adding a parameter
// here and in the row macro of the source file. The comma at the end separates the cases, and an
// enum may end with one.
#define OSTREL_IMAGE_ASSET_CASE(name, raw, artwork, size, selected, glyph) name,
    // Expands to one case per row, in the form ScheduleBackgroundDawn,
    // ScheduleBackgroundDawnIPadLandscape and so on. Two rows with the same case name therefore
    // fail to compile, whereas two rows with the same text name would compile, and the lookup by
    // name would find only the upper one.
    OSTREL_IMAGE_ASSETS(OSTREL_IMAGE_ASSET_CASE)
#undef OSTREL_IMAGE_ASSET_CASE
};

// One row of the table as data. The source file fills it by position, not by field name, so the
// order of the fields must stay that of the row macro there. Swapping the two strings or the two
// flags would still compile and quietly mix up their meanings. The strings are views of literals,
// which live as long as the program, so a record can be copied or kept without caring who owns the
// text.
struct ImageAssetInfo {
    // The record's own case, equal to its position in the array. It lets the search by name return
    // a case directly from the record it matched, with no need to convert an index back into the
    // enum.
    ImageAsset asset;
    std::string_view name;
    // The file's base name, without folder or extension; imageAssetPath adds both. Many records
    // may share one file: PlayIconSmall, PlayIconMedium, PlayIconLarge, their selected variants,
    // GoogleCastPlayIcon and ScheduleLivePlayIcon all draw "play", so an edit to that file changes
    // each of them. The name need not resemble the image's own: FavoriteRemoveIcon draws
    // "favorites-minus", and the third connecting step of the cast icon draws plain "cast". It may
    // still hold the "{brand}" placeholder, as in "logo-{brand}", so it is not ready to use as a
    // path by itself.
    std::string_view artwork;
    // One number for both sides, so a value above 0 means a square: 24 gives 24 by 24. It sets the
    // drawn size only when the request names no size. A request for 88 by 88 overrides a 44, and a
    // request for just width 88 on that square gives 88 * 44 / 44 = 88 for the height. With 0 the
    // SVG's own default size takes this place, which also supplies the proportions when one side
    // is requested; that suits backgrounds and tiles that are not square.
    int size;
    // Changes the default colour and nothing else: the icon provider takes the theme's tint colour
    // instead of white, falling back to white if the theme has none. PlayIconLarge and
    // PlayIconLargeSelected thus share artwork and size and differ only here. A valid tint in the
    // request wins over it, so both then look alike. The flag is read only for glyphs, so setting
    // it on a row that is not a glyph would have no visible effect in the provider.
    bool selected;
    // Decides whether the drawn colours are replaced. When true, only the artwork's transparency
    // matters: the provider fills its shape with a single colour, so a file with several colours
    // would come out flat. When false, the artwork keeps its own colours and a tint in the request
    // is ignored. TextFieldClearNormal is a glyph while TextFieldClearError is not, so the second
    // shows the colours of its own file. The flag is independent of the size: NoConnectionIcon is
    // a glyph with size 0.
    bool glyph;
};

/// Exact, case-sensitive match of an image name; any other text gives none.
std::optional<ImageAsset> imageAssetFromName(std::string_view name);
// Direct array access with no search and no range check, so the argument must be one of the enum's
// cases. A number cast to the enum has to lie from 0 up to, but not including, imageAssetCount().
// The reference points into a constant array that lasts for the whole run, so callers may hold on
// to it and need not copy the record.
const ImageAssetInfo& imageAssetInfo(ImageAsset asset);
// The number of rows in the table, taken from the array so that it follows the table without
// upkeep. As the cases run without gaps from 0, a loop over 0 to count - 1 that casts each number
// to ImageAsset visits every image once. The count itself is not a case and must not be passed to
// imageAssetInfo.
int imageAssetCount();
/// The resource path of an image's artwork, as the brand draws it.
QString imageAssetPath(ImageAsset asset, Brand brand = Brand::Ostrel);

} // namespace ostrel
