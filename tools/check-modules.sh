#!/usr/bin/env bash
# Checks that the modules under src/ depend one way only: a file uses only its own module and the
# modules listed before it (the order of docs/architecture.md), and a screen family never uses
# another. It looks at three kinds of use:
# - includes, quoted or in angle brackets, each resolved as the compiler would (see below), so that
#   "../content/X.h" counts as content; an include that names no file under src/ (Qt, the system, a
#   generated header) is not a module's;
# - CMake dependencies: every ostrel library named in a library's own call, in target_link_libraries
#   or in a generator expression, charged to the module whose folder holds the CMake file, and
#   looked up by the folder that makes that library (a library no folder makes is a breach);
#   "ostrel_${family}" stands for every screen family, which src/app links through their list;
# - QML imports of the app's own modules (Ostrel.X) and addresses of their files (qrc:/Ostrel/X/),
#   by the folder that declares the URI, and imports of a folder by its path ("../../ui/qml"),
#   resolved beside the importing file.
# A folder under src/ that is not in the order is a breach of its own: a module added without
# its place would otherwise escape every rule.
# An include is resolved as the compiler finds it: beside the including file (quoted), from src/,
# then from the folders a library adds to the search (a QML library's own folder, and any
# "${CMAKE_CURRENT_SOURCE_DIR}/..." a library names in target_include_directories). A header of
# another module found only through such a folder is a breach however the modules are ordered:
# named by its bare name it hides which module it belongs to.
# A module that includes another's header declares a CMake dependency on that module in the
# library that holds the including file (the nearest folder above it that makes an ostrel library),
# directly or through a library it links; a header used without one compiles only while something
# else happens to link it.
# A call of a process-wide accessor outside src/app is a breach too: the composition root hands
# those services to whatever needs them. The accessors are read from the code: every static member
# function without parameters that answers a reference or a pointer to its own class
# ("static Tracker& shared();"), called as Class::name().
# Prints each breach and fails when there is one. Takes the tree to check, by default this one.
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

{
  # "file <path>": what an include may resolve to.
  find src -type f | sed 's/^/file /'
  # "include <file>:<line> <q|a> <name as written>".
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' src \
    --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.inl' |
    sed -E 's|^([^:]+):([0-9]+):[^"<]*(["<])([^">]+)[">].*|include \1:\2 \3 \4|; s| " | q |; s| < | a |' || true
  # "lib <name> <folder>", "uri <uri> <folder>", "dep <cmake file> <folder> <library>", and
  # "search <folder>" for a folder a library adds to the include search.
  find src -name CMakeLists.txt -o -name '*.cmake' | sort | while read -r cmake; do
    sed 's/#.*//' "$cmake" | tr '\n' ' ' |
      { grep -oE '(ostrel_add_(qml_)?library|qt_add_library|add_library|target_link_libraries|target_include_directories)\([^)]*\)' || true; } |
      awk -v file="$cmake" -v folder="$(dirname "$cmake")" '{
        call = $0; sub(/\(.*/, "", call)
        sub(/^[^(]*\( */, ""); sub(/\) *$/, "")
        own = $1; sub(/^ostrel(::|_)/, "", own)
        if (call == "target_include_directories") {
          for (i = 2; i <= NF; i++)
            if ($i ~ /^\$\{CMAKE_CURRENT_SOURCE_DIR\}(\/|$)/) { dir = $i; sub(/^\$\{CMAKE_CURRENT_SOURCE_DIR\}/, folder, dir); print "search", dir }
          next
        }
        # A QML library adds its own folder to the search of every library that links it.
        if (call == "ostrel_add_qml_library") print "search", folder
        if (call ~ /add_library$/ && $1 ~ /^ostrel_/ || call ~ /^ostrel_add/) print "lib", own, folder
        if (call ~ /add_library$/ && call !~ /^ostrel_add/) next
        for (i = 2; i <= NF; i++) {
          if ($i == "URI" && i < NF) print "uri", $(i + 1), folder
          # src/app links every screen family through their list, as ostrel_${family}.
          if ($i ~ /^ostrel_\$\{family\}/) print "dep", file, folder, "@screens"
          rest = $i
          while (match(rest, /ostrel(::|_)[A-Za-z0-9_]+/)) {
            dep = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH)
            sub(/^ostrel(::|_)/, "", dep)
            print "dep", file, folder, dep
          }
        }
      }'
  done
  # "import <file>:<line> <uri>", and the same for a module's files named by address
  # ("qrc:/Ostrel/Home/HomePage.qml" uses Ostrel.Home).
  grep -rnE '^[[:space:]]*import[[:space:]]+Ostrel\.[A-Za-z.]+' src --include='*.qml' |
    sed -E 's|^([^:]+):([0-9]+):[[:space:]]*import[[:space:]]+(Ostrel[A-Za-z.]*).*|import \1:\2 \3|' || true
  grep -rnoE '"qrc:/Ostrel/[A-Za-z]+' src --include='*.qml' --include='*.h' --include='*.cpp' |
    sed -E 's|^([^:]+):([0-9]+):"qrc:/Ostrel/|import \1:\2 Ostrel.|' || true
  # "accessor <file>:<line> <call>" for a call of a process-wide accessor; its own definition, an
  # unindented line that starts with its return type, is none.
  accessors=$(grep -rhoE '\bstatic[[:space:]]+(const[[:space:]]+)?[A-Za-z_][A-Za-z0-9_]*[[:space:]]*[&*][[:space:]]*[a-z][A-Za-z0-9_]*\([[:space:]]*\)' src \
    --include='*.h' --include='*.hpp' --include='*.cpp' |
    sed -E 's/^static[[:space:]]+(const[[:space:]]+)?([A-Za-z0-9_]+)[[:space:]]*[&*][[:space:]]*([A-Za-z0-9_]+).*/\2::\3/' |
    sort -u | paste -sd '|' || true)
  if [ -n "$accessors" ]; then
    grep -rnoE "(^[A-Za-z_:<>&* ]+ )?\\b($accessors)\\(" src --include='*.h' --include='*.hpp' --include='*.cpp' |
      grep -vE '^[^:]+:[0-9]+:[A-Za-z_][A-Za-z_:<>&* ]* [A-Za-z0-9_]+::[a-z][A-Za-z0-9_]*\($' |
      sed -E 's|^([^:]+):([0-9]+):.*\b([A-Za-z0-9_]+::[a-z][A-Za-z0-9_]*)\($|accessor \1:\2 \3|' || true
  fi
  # "folder <file>:<line> <path as written>" for a QML import of a folder.
  grep -rnE '^[[:space:]]*import[[:space:]]+"[^"]+"' src --include='*.qml' |
    sed -E 's|^([^:]+):([0-9]+):[[:space:]]*import[[:space:]]+"([^"]+)".*|folder \1:\2 \3|' || true
} | awk '
  BEGIN {
    n = split("foundation platform config net nimbrel api store content station account analytics context ui screens app", order, " ")
    for (i = 1; i <= n; i++) rank[order[i]] = i
  }
  # The module of a path below src/ ("src/content/load/X.h" is content), and for a screen its
  # family ("screens/player").
  function module(path,   parts) {
    sub(/^src\//, "", path)
    split(path, parts, "/")
    if (!(parts[1] in rank)) return ""
    return parts[1] == "screens" ? parts[1] "/" parts[2] : parts[1]
  }
  function allowed(user, used,   a, b) {
    split(user, a, "/"); split(used, b, "/")
    if (rank[b[1]] > rank[a[1]]) return 0
    return !(a[1] == "screens" && b[1] == "screens" && user != used)
  }
  # A path with its "." and ".." steps taken.
  function normalize(path,   parts, n, i, out, k) {
    n = split(path, parts, "/"); k = 0
    for (i = 1; i <= n; i++) {
      if (parts[i] == "." || parts[i] == "") continue
      if (parts[i] == ".." && k > 0) { k--; continue }
      out[++k] = parts[i]
    }
    path = out[1]
    for (i = 2; i <= k; i++) path = path "/" out[i]
    return path
  }
  # The folder of the library that holds a file: the nearest folder above it that makes one.
  function library(path) {
    while (sub(/\/[^\/]*$/, "", path)) if (path in libfolders) return path
    return ""
  }
  # What each library links, directly or through the libraries it links, as "declared[library,
  # module]".
  function close_links(   grew, link, pair, from, to, more) {
    do {
      grew = 0
      for (link in linked) {
        split(link, pair, SUBSEP); from = pair[1]; to = pair[2]
        for (more in linked) {
          split(more, pair, SUBSEP)
          if (pair[1] == to && !((from, pair[2]) in linked)) { linked[from, pair[2]] = 1; grew = 1 }
        }
      }
    } while (grew)
    for (link in linked) { split(link, pair, SUBSEP); declared[pair[1], module(pair[2])] = 1 }
  }
  function breach(text) { print text; bad = 1 }
  $1 == "file" {
    files[$2] = 1
    if (split($2, parts, "/") > 2 && !(parts[2] in rank) && !(parts[2] in unordered)) {
      unordered[parts[2]] = 1
      breach("src/" parts[2] ": a module folder without its place in the order of docs/architecture.md")
    }
    next
  }
  $1 == "lib" { libs[$2] = $3; libfolders[$3] = 1; next }
  $1 == "search" { searched[++searches] = normalize($2); next }
  $1 == "uri" { uris[$2] = $3; next }
  { uses[++count] = $0 }
  END {
    # Dependencies first: the includes are compared with what they declare.
    for (u = 1; u <= count; u++) if (uses[u] ~ /^dep /) ordered[++n_ordered] = uses[u]
    for (u = 1; u <= count; u++) if (uses[u] !~ /^dep /) ordered[++n_ordered] = uses[u]
    for (u = 1; u <= count; u++) {
      split(ordered[u], f, " ")
      if (f[1] != "dep" && !closed) { close_links(); closed = 1 }
      if (f[1] == "include") {
        where = f[2]; file = where; sub(/:[0-9]+$/, "", file)
        dir = file; sub(/\/[^\/]*$/, "", dir)
        target = ""; through = ""
        if (f[3] == "q" && normalize(dir "/" f[4]) in files) target = normalize(dir "/" f[4])
        else if (normalize("src/" f[4]) in files) target = normalize("src/" f[4])
        else for (s = 1; s <= searches && target == ""; s++)
          if (normalize(searched[s] "/" f[4]) in files) { target = normalize(searched[s] "/" f[4]); through = searched[s] }
        if (target == "") continue
        user = module(file); used = module(target)
        if (user == "" || used == "" || user == used) continue
        t = target; sub(/^src\//, "", t)
        if (!allowed(user, used)) breach(where ": includes " t)
        else if (through != "") breach(where ": includes " t " by a name from " through "; name it from src/")
        else if (!((library(file), used) in declared))
          breach(where ": includes " t ", but " library(file) " declares no dependency on " used)
      } else if (f[1] == "dep") {
        user = module(f[3]); name = f[4]
        if (user == "") continue
        if (name == "@screens") {
          for (name in libs) if (module(libs[name]) ~ /^screens\//) linked[library(f[3] "/CMakeLists.txt"), libs[name]] = 1
          continue
        }
        if (!(name in libs)) sub(/_?plugin$/, "", name)
        if (!(name in libs)) { breach(f[2] ": depends on ostrel::" f[4] ", which no folder under src/ makes"); continue }
        used = module(libs[name])
        if (used == "" || !allowed(user, used)) breach(f[2] ": " user " depends on ostrel::" f[4])
        else linked[library(f[3] "/CMakeLists.txt"), libs[name]] = 1
      } else if (f[1] == "folder") {
        file = f[2]; sub(/:[0-9]+$/, "", file)
        dir = file; sub(/\/[^\/]*$/, "", dir)
        target = normalize(dir "/" f[3])
        if (target !~ /^src\//) continue
        user = module(file); used = module(target)
        if (user != "" && used != "" && !allowed(user, used)) breach(f[2] ": imports the folder " f[3])
      } else if (f[1] == "accessor") {
        file = f[2]; sub(/:[0-9]+$/, "", file)
        if (module(file) != "app") breach(f[2] ": calls " f[3] "(); take the service from the factory instead")
      } else if (f[1] == "import") {
        file = f[2]; sub(/:[0-9]+$/, "", file)
        if (!(f[3] in uris)) { breach(f[2] ": imports " f[3] ", which no folder under src/ declares"); continue }
        user = module(file); used = module(uris[f[3]])
        if (user != "" && used != "" && !allowed(user, used)) breach(f[2] ": imports " f[3])
      }
    }
    exit bad
  }
'
