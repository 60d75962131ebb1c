#!/usr/bin/env bash
# scripts/check-ui-layers passes the sound fixture tree, and fails it once one import is added that
# runs the wrong way, closes a circle or names no file, saying which file and line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../scripts/check-ui-layers"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

if ! "$check" "$here/fixture" 2>"$work/sound.err"; then
  echo "the sound fixture failed:"
  cat "$work/sound.err"
  failures=$((failures + 1))
fi

# file that gains the import | what it imports | what the checker must say
cases=(
  "shell/notices.ts|../intake/Page|shell/notices.ts:4: shell/ may not import ../intake/Page"
  "primitives/button.tsx|../shell/notices|primitives/ may not import ../shell/notices"
  "orders/records.ts|../widgets/Table|orders/ may not import ../widgets/Table"
  "intake/Page.tsx|../tracking/List|intake/ may not import ../tracking/List"
  "intake/Page.tsx|../app/main|only tests may import app/ from intake/"
  "widgets/Table.tsx|../test-support/probe|only tests may import test-support/ from widgets/"
  "intake/draft.ts|./Page|imports run in a circle"
  "tracking/List.tsx|../shell/gone|../shell/gone is not a file"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r file target expected <<<"$entry"
  tree="$work/tree"
  rm -rf "$tree"
  cp -R "$here/fixture" "$tree"
  printf 'import "%s";\n' "$target" >>"$tree/$file"
  if (cd "$tree" && "$check" . 2>"$work/trial.err"); then
    echo "$file importing $target passed the check"
    failures=$((failures + 1))
  elif ! grep -qF -- "$expected" "$work/trial.err"; then
    echo "$file importing $target: expected \"$expected\", got:"
    cat "$work/trial.err"
    failures=$((failures + 1))
  fi
done

exit $((failures > 0))
