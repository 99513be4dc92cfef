#!/usr/bin/env bash
# Fails when a tracked QML file breaks the layout the QML is written in: no tabs, no trailing spaces,
# no carriage returns, one newline at the end, and blocks indented four spaces a level (a closing
# brace under the line that opened it; a line within brackets, or one that continues the line
# before, may sit deeper).
# Qt 6.4's qmlformat is not used: it moves the "qmllint disable" comments off the lines they
# silence, and joins wrapped lines to any length.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files -- '*.qml' 2>/dev/null || true)
[ ${#files[@]} -eq 0 ] && exit 0
status=0
for file in "${files[@]}"; do
  if [ -s "$file" ] && [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" != '\n' ]; then
    echo "$file: no newline at the end" >&2
    status=1
  fi
done
awk '
  function report(text) { printf "%s:%d: %s\n", FILENAME, FNR, text > "/dev/stderr"; failed = 1 }
  FNR == 1 { depth = 0; nested = 0; comment = 0; carried = 0; conditionEnd = "" }
  {
    line = $0
    if (line ~ /\r/) report("carriage return")
    if (line ~ /\t/) report("tab")
    if (line ~ / +$/) report("trailing spaces")
    match(line, /^ */); indent = RLENGTH
    text = substr(line, indent + 1)
    # A line that carries on an expression: it starts with an operator, or the line before ended
    # in one (or in the condition of an if, a for or a while without a brace).
    continued = (text ~ /^(\?|:|&&|\|\||\+|-|\*|\/[^\/*]|\.|===|!==|\|)/ && text !~ /^(\+\+|--)/) || carried
    if (!comment && nested == 0 && text != "") {
      if (substr(text, 1, 1) == "}") {
        if (indent != 4 * (depth - 1)) report("a closing brace indented " indent ", not " 4 * (depth - 1))
      } else if (continued ? indent <= 4 * depth : indent != 4 * depth) {
        report("indented " indent " at block level " depth " (" 4 * depth (continued ? " or more" : "") " expected)")
      }
    }
    # Brackets outside strings and comments, to the end of the line.
    quote = ""; code = ""
    for (i = 1; i <= length(line); i++) {
      c = substr(line, i, 1); two = substr(line, i, 2)
      if (comment) { if (two == "*/") { comment = 0; i++ }; continue }
      if (quote != "") { if (c == "\\") i++; else if (c == quote) { quote = ""; code = code c }; continue }
      if (two == "//") break
      code = code c
      if (two == "/*") { comment = 1; i++; continue }
      if (c == "\"" || c == "\x27" || c == "`") quote = c
      else if (c == "{") depth++
      else if (c == "}") depth--
      else if (c == "(" || c == "[") {
        nested++
        before = substr(line, 1, i - 1); sub(/ +$/, "", before)
        condition[nested] = before ~ /(^|[^A-Za-z0-9_.])(if|for|while)$/
      } else if (c == ")" || c == "]") {
        if (condition[nested]) conditionEnd = FNR ":" i
        condition[nested] = 0
        nested--
      }
      if (c != " ") last = FNR ":" i
    }
    # What the next line carries on: an operator left open, or a condition without its statement.
    sub(/ +$/, "", code)
    if (code != "") {
      carried = code ~ /(\?|:|&&|\|\||\+|-|\*|=|=>|,|\|)$/ || code ~ /(^|[ }])else$/ || last == conditionEnd
    }
  }
  END { exit failed }
' "${files[@]}" || status=1
if [ $status -ne 0 ]; then
  echo "QML layout differs (tools/check-qml-format.sh)." >&2
fi
exit $status
