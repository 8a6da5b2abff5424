#!/bin/sh
# The window's man page as a reader sees it, rendered by groff on one long
# line per paragraph: no sentence runs into the next ("royalblue.Swatches"),
# and what it says of the files it keeps is true.
#
# Usage: man_page_text.sh BUILT_MAN_PAGE
set -eu
fail() { echo "FAIL: $*" >&2; exit 1; }

text=$(groff -man -Tutf8 -P-cbou -rLL=2000n "$1" 2>&1) || fail "groff: $text"
glued=$(printf '%s\n' "$text" | grep -oE '[a-z0-9][.,;:][A-Z][a-z]+' || true)
[ -z "$glued" ] || fail "words run together: $glued"
printf '%s\n' "$text" | grep -qE 'near royalblue\. +Swatches 2 to 6 offer' ||
    fail "the accessibility paragraph does not read as written"
if printf '%s\n' "$text" | grep -qi 'stores nothing'; then
    fail "it says the program stores nothing, yet it keeps the palette"
fi
printf '%s\n' "$text" | grep -q 'huevora/palette.gpl' || fail "the palette file is not listed"
printf '%s\n' "$text" | grep -q 'only the palette and the recent colours are kept between runs' ||
    fail "what is kept between runs is not said"
echo "PASS: the man page reads cleanly"
