#!/usr/bin/env bash
# Fails when a program holds anything of the game's code: it collects the names of the game's classes
# (and of its free entry points) from the sources under SRC_DIR, leaving out the updater's own folder,
# and looks for each as a whole word in the program's symbols, defined and undefined (nm -C): a static
# library of the game linked in leaves its defined symbols, a shared one its undefined symbols.
#
#   seam_check.sh PROGRAM SRC_DIR
set -euo pipefail
program=$1
src=$2
[ -f "$program" ] || { echo "seam check: no program $program"; exit 2; }

names=$(mktemp)
symbols=$(mktemp)
trap 'rm -f "$names" "$symbols"' EXIT
{
  grep -rhoE --include='*.h' --include='*.cpp' '^(class|struct) C[A-Z][A-Za-z0-9_]*' "$src" \
    --exclude-dir=updater | awk '{print $2}'
  printf '%s\n' GameMain WriteFileAtomically OpenDataFile OpenScriptFile Utf8ToSjis SjisToUtf8 \
    AcquireInstanceLockFile
} | sort -u > "$names"
count=$(wc -l < "$names")
# A handful would mean the sources were not found where expected.
[ "$count" -ge 50 ] || { echo "seam check: only $count names of the game found under $src"; exit 2; }

nm -C "$program" > "$symbols"
[ -s "$symbols" ] || { echo "seam check: $program has no symbol table"; exit 2; }
undefined=$(nm -C --undefined-only "$program" | wc -l)

found=$(grep -owFf "$names" "$symbols" | sort -u || true)
if [ -n "$found" ]; then
  echo "game symbols found: $(echo $found)"
  exit 1
fi
echo "none of $count names of the game among the $(wc -l < "$symbols") symbols ($undefined undefined) of $program"
