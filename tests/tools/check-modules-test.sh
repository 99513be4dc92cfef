#!/usr/bin/env bash
# Runs the module check on a small tree of a few modules, as it stands and with one breach or one
# allowed use added at a time, and fails when the check's verdict is not the one expected.
set -uo pipefail
check=$(realpath "${1:?usage: check-modules-test.sh <check-modules.sh>}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

put() { mkdir -p "$(dirname "$1")" && printf '%s\n' "$2" >>"$1"; }

# foundation < platform < net (and net/images) < content < ui < screens/home, show, cast < app
make_tree() {
  rm -rf "$1" && mkdir -p "$1"
  cd "$1" || exit 1
  put src/foundation/CMakeLists.txt 'ostrel_add_library(foundation SOURCES Log.cpp Log.h)'
  put src/foundation/Log.h '#pragma once'
  put src/platform/CMakeLists.txt 'ostrel_add_library(platform SOURCES Clock.cpp Clock.h DEPS ostrel::foundation)'
  put src/platform/Clock.h '#pragma once'
  put src/net/CMakeLists.txt 'ostrel_add_library(net SOURCES Http.cpp DEPS ostrel::foundation Qt6::Network)'
  put src/net/Http.cpp '#include "foundation/Log.h"'
  put src/net/Http.cpp '#include <QNetworkReply>'
  put src/net/images/CMakeLists.txt 'ostrel_add_library(images SOURCES Images.cpp DEPS ostrel::net)'
  put src/net/images/Images.cpp '#include "../Http.h"'
  put src/net/Http.h '#pragma once'
  put src/content/CMakeLists.txt 'ostrel_add_library(content SOURCES Shows.cpp DEPS ostrel::images)'
  put src/content/Shows.h '#pragma once'
  put src/content/Tracker.h 'class AnalyticsTracker { public: static AnalyticsTracker& shared(); };'
  put src/ui/CMakeLists.txt 'ostrel_add_qml_library(ui URI Ostrel.Ui QML_FILES qml/Label.qml DEPS ostrel::content)'
  put src/ui/qml/Label.qml 'import QtQuick'
  put src/ui/CMakeLists.txt 'target_include_directories(ostrel_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/style)'
  put src/ui/Theme.h '#pragma once'
  put src/ui/style/Style.h '#pragma once'
  put src/ui/Modals.h 'class ModalStack { public: static ModalStack* instance(); };'
  put src/ui/Modals.h 'class Gate { public:'
  put src/ui/Modals.h '    static const Gate& current();'
  put src/ui/Modals.h '    static Gate make(); };'
  put src/screens/home/CMakeLists.txt 'ostrel_add_qml_library(home URI Ostrel.Home QML_FILES qml/Home.qml'
  put src/screens/home/CMakeLists.txt '  SOURCES Home.cpp Home.h DEPS ostrel::ui ostrel::content)'
  put src/screens/home/Home.h '#pragma once'
  put src/screens/home/qml/Home.qml 'import Ostrel.Ui'
  put src/screens/show/CMakeLists.txt 'ostrel_add_qml_library(show URI Ostrel.Show QML_FILES qml/Show.qml DEPS ostrel::ui)'
  put src/screens/show/Show.h '#pragma once'
  put src/screens/cast/CMakeLists.txt 'ostrel_add_qml_library(cast URI Ostrel.Cast DEPS ostrel::ui)'
  put src/screens/cast/Cast.h '#pragma once'
  put src/app/CMakeLists.txt 'add_library(ostrel_shell STATIC Shell.cpp)'
  put src/app/CMakeLists.txt 'add_library(ostrel::shell ALIAS ostrel_shell)'
  put src/app/CMakeLists.txt 'target_link_libraries(ostrel_shell PUBLIC ostrel::home_plugin ostrel::show) # not ostrel::nosuch'
  put src/app/Shell.cpp '#include "screens/home/Home.h"'
}

failures=0
extra_file='' extra_line=''
# with <file> <line> expect ...: the case adds that line too.
with() {
  extra_file=$1 extra_line=$2
  shift 2
  "$@"
  extra_file='' extra_line=''
}
# expect <pass|fail> <what> <file> <line to add> [<text the report must hold>]
expect() {
  local verdict=$1 what=$2 file=$3 line=$4 text=${5:-}
  make_tree "$work/tree"
  [ -n "$file" ] && put "$file" "$line"
  [ -n "$extra_file" ] && put "$extra_file" "$extra_line"
  local out status
  out=$(bash "$check" "$work/tree" 2>&1)
  status=$?
  if [ "$verdict" = pass ] && [ $status -ne 0 ]; then
    echo "FAIL: $what: reported $out"
    failures=$((failures + 1))
  elif [ "$verdict" = fail ] && { [ $status -eq 0 ] || [[ "$out" != *"$text"* ]]; }; then
    echo "FAIL: $what: expected a breach naming '$text', got status $status: $out"
    failures=$((failures + 1))
  fi
}

expect pass "the tree as it stands" "" ""
expect pass "a lower module, relatively" src/content/Shows.cpp '#include "../net/Http.h"'
expect pass "a system header whose folder is named like a module" src/foundation/Log.cpp '#include <net/if.h>'
expect pass "a header of no module" src/foundation/Log.cpp '#include "generated/Version.h"'
expect fail "an upward include" src/net/Http.cpp '#include "content/Shows.h"' 'src/net/Http.cpp:3: includes content/Shows.h'
expect fail "an upward include in angle brackets" src/net/Http.cpp '#include <content/Shows.h>' 'includes content/Shows.h'
expect fail "an upward include by a relative path" src/net/images/Images.cpp '#include "../../content/Shows.h"' 'includes content/Shows.h'
expect fail "an upward include from a header" src/foundation/Log.h '  #  include "ui/Theme.h"' 'src/foundation/Log.h:2'
expect fail "an upward include in a .hpp file" src/foundation/Log.hpp '#include "screens/show/Show.h"' 'includes screens/show/Show.h'
expect fail "a family including another" src/screens/home/Home.cpp '#include "../show/Show.h"' 'includes screens/show/Show.h'
expect fail "an upward dependency in the library's own call" src/net/images/CMakeLists.txt 'ostrel_add_library(more SOURCES x.cpp DEPS ostrel::content)' 'net depends on ostrel::content'
expect fail "an upward dependency in target_link_libraries" src/net/CMakeLists.txt 'target_link_libraries(ostrel_net PRIVATE ostrel::ui)' 'net depends on ostrel::ui'
expect fail "an upward dependency on a plain target in a generator expression" src/content/CMakeLists.txt 'target_link_libraries(ostrel_content PRIVATE $<BUILD_INTERFACE:ostrel_home>)' 'content depends on ostrel::home'
expect fail "a dependency on a library no folder makes" src/ui/CMakeLists.txt 'target_link_libraries(ostrel_ui PUBLIC ostrel::nosuch)' 'ostrel::nosuch, which no folder'
expect fail "a family depending on another" src/screens/show/CMakeLists.txt 'target_link_libraries(ostrel_show PUBLIC ostrel::home_plugin)' 'screens/show depends on ostrel::home_plugin'
expect fail "a family's QML importing another" src/screens/home/qml/Home.qml 'import Ostrel.Show 1.0' 'src/screens/home/qml/Home.qml:2: imports Ostrel.Show'
expect fail "a lower module's QML importing a family" src/ui/qml/Label.qml 'import Ostrel.Home' 'imports Ostrel.Home'
expect fail "a family loading another's page by its address" src/screens/home/Home.cpp 'const QUrl page("qrc:/Ostrel/Show/ShowPage.qml");' 'src/screens/home/Home.cpp:1: imports Ostrel.Show'
expect pass "a family loading a control by its address" src/screens/show/Show.cpp 'const QUrl page("qrc:/Ostrel/Ui/Label.qml");'
expect fail "a QML import of another family's folder" src/screens/show/qml/Show.qml 'import "../../home/qml"' 'src/screens/show/qml/Show.qml:1: imports the folder ../../home/qml'
expect pass "a QML import of a folder outside src/" src/ui/qml/Label.qml 'import "../../../screens/home/qml"'
expect pass "a QML import of a lower module's folder" src/screens/show/qml/Show.qml 'import "../../../ui/qml" as Kit'
expect fail "a screen reaching for the shared tracker" src/screens/home/Home.cpp '    analytics::AnalyticsTracker::shared().trackForceTouch();' 'src/screens/home/Home.cpp:1: calls AnalyticsTracker::shared()'
expect fail "the UI kit reaching for the modal stack" src/ui/Theme.h 'inline void f() { ModalStack::instance().dismissTop(); }' 'src/ui/Theme.h:2: calls ModalStack::instance()'
expect pass "the composition root drawing on the shared tracker" src/app/Shell.cpp 'auto& tracker = analytics::AnalyticsTracker::shared();'
expect pass "an accessor's own definition" src/ui/Theme.h 'ModalStack& ModalStack::instance() {'
expect fail "a screen calling an accessor by a name of its own" src/screens/show/Show.cpp '  if (Gate::current().open()) {' 'src/screens/show/Show.cpp:1: calls Gate::current()'
expect pass "a static that makes a value" src/screens/show/Show.cpp '  const Gate gate = Gate::make();'
expect pass "an accessor no code under src/ declares" src/screens/show/Show.cpp '  QCoreApplication::instance()->quit();'
expect fail "a family including a lower module's header by its bare name" src/screens/show/Show.cpp '#include "Theme.h"' 'src/screens/show/Show.cpp:1: includes ui/Theme.h by a name from src/ui;'
expect fail "a family including a header by a library's private folder" src/screens/home/Home.cpp '#include <Style.h>' 'includes ui/style/Style.h by a name from src/ui/style;'
expect pass "a module including its own header by a name from its folder" src/ui/style/Style.cpp '#include "Theme.h"'
expect fail "an include of a lower module that no dependency links" src/ui/Theme.cpp '#include "platform/Clock.h"' 'src/ui/Theme.cpp:1: includes platform/Clock.h, but src/ui declares no dependency on platform'
expect fail "an include of a module only another library of the module links" src/net/images/Images.cpp '#include "platform/Clock.h"' 'but src/net/images declares no dependency on platform'
with src/net/CMakeLists.txt 'target_link_libraries(ostrel_net PRIVATE ostrel::platform)' \
  expect pass "an include of a module a linked library links" src/screens/show/Show.cpp '#include "platform/Clock.h"'
expect fail "the composition root including a family it does not link" src/app/Shell.cpp '#include "screens/cast/Cast.h"' 'src/app declares no dependency on screens/cast'
with src/app/CMakeLists.txt 'foreach(family IN LISTS OSTREL_SCREEN_FAMILIES) target_link_libraries(ostrel_shell PUBLIC ostrel_${family}) endforeach()' \
  expect pass "the composition root including a family it links through their list" src/app/Shell.cpp '#include "screens/cast/Cast.h"'
expect fail "a module folder the order does not know" src/player/Player.h '#include "ui/Theme.h"' 'src/player: a module folder without its place'
expect fail "a QML import of a module no folder declares" src/ui/qml/Label.qml 'import Ostrel.Nope' 'Ostrel.Nope, which no folder'

[ $failures -eq 0 ] && echo "the module check gave every verdict expected"
exit $((failures > 0))
