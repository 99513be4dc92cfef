#!/usr/bin/env bash
# Takes every screen of the app into build/screenshots/: the screenshot tours (tests/journeys/
# *ScreenshotTour.cpp and the tours inside the family journeys; the profile pages come from the
# profile suite's drawing of each page), each on an X server of its own. They are
# not part of ./test: a pair takes about a quarter of an hour for three brands on three busy
# processors, and what they make is looked at, not checked.
#   tools/screenshot-tours.sh [shell|browse|watching|states|cast|favorites|settings|search|pass|debug|schedule|profile ...]
# With no names every tour runs. OSTREL_TOUR_BRANDS=ostrel (a comma-separated list of brand keys)
# takes fewer brands than the three that differ most; OSTREL_TOUR_DEVICES=tablet (or phone) one
# kind of device. Builds the release preset first.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
OSTREL_JOBS=${OSTREL_JOBS:-3} tools/build.sh release
tours=("$@")
[ ${#tours[@]} -gt 0 ] || tours=(shell browse watching states cast favorites settings search pass debug schedule profile)
filter() {
  case $1 in
    shell) echo "test_journeys ShellJourney.DISABLED_ScreenshotTour" ;;
    browse) echo "test_journeys BrowseJourney.DISABLED_ScreenshotTour" ;;
    watching) echo "test_player_journeys WatchingJourney.DISABLED_ScreenshotTour" ;;
    states) echo "test_player_journeys StatesJourney.DISABLED_ScreenshotTour" ;;
    cast) echo "test_cast_journeys CastTour.DISABLED_ScreenshotTour" ;;
    favorites) echo "test_favorites_journeys FavoritesJourney.DISABLED_ScreenshotTour" ;;
    settings) echo "test_settings_journeys SettingsTour.DISABLED_ScreenshotTour" ;;
    search) echo "test_journeys SearchJourney.DISABLED_ScreenshotTour" ;;
    pass) echo "test_journeys PassTour.DISABLED_ScreenshotTour" ;;
    debug) echo "test_journeys DebugTour.DISABLED_ScreenshotTour" ;;
    schedule) echo "test_schedule_journeys ScheduleJourney.DISABLED_ScreenshotTour" ;;
    profile) echo "test_profile Pages.EveryScreenDrawsOnEveryDeviceAndBrand" ;;
    *) echo "unknown tour: $1 (shell, browse, watching, states, cast, favorites, settings, search, pass, debug, schedule, profile)" >&2; return 2 ;;
  esac
}
cd build/release/tests/journeys
export OSTREL_SOURCE_DIR=$root OSTREL_BINARY_DIR=$root/build/release QT_QPA_PLATFORM=xcb QSG_RHI_BACKEND=opengl
status=0
for tour in "${tours[@]}"; do
  read -r program test < <(filter "$tour") || exit 2
  echo "== $tour tour"
  xvfb-run -a -s '-screen 0 1280x1280x24' "$root/build/release/bin/$program" \
    --gtest_also_run_disabled_tests --gtest_filter="$test" || status=1
done
echo "Screenshots in $root/build/screenshots/"
exit $status
