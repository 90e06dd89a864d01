#!/usr/bin/env bash
# The engine's seam: the core library reaches the operating system only through the platform layer.
# Lists the undefined symbols of a static library or program and fails, naming each, on any that
# belongs to SDL, FreeType or fontconfig, or reads the wall clock, the local time, the C library's
# random numbers or the environment.
#
#   check_symbols.sh FILE                  fails (exit 1) when FILE uses a forbidden symbol
#   check_symbols.sh --expect A,B,... FILE passes only when exactly the symbols A, B, ... are found
#                                          (the check of the check, on a library made to break the rule)
set -euo pipefail

expect=""
if [ "${1:-}" = "--expect" ]; then
    expect="$2"
    shift 2
fi
file="$1"
[ -f "$file" ] || { echo "seam: no such file: $file" >&2; exit 2; }

forbidden='^(SDL_[A-Za-z0-9_]*|FT_[A-Za-z0-9_]*|Fc[A-Z][A-Za-z0-9_]*|time|gettimeofday|clock_gettime|ftime|localtime|localtime_r|gmtime|gmtime_r|mktime|timegm|strftime|ctime|ctime_r|asctime|rand|srand|rand_r|random|srandom|drand48|lrand48|mrand48|srand48|getenv|secure_getenv|_ZNSt6chrono3_V212system_clock3nowEv|_ZNSt13random_device[A-Za-z0-9_]*)(@.*)?$'

found=$(nm --undefined-only --format=posix "$file" 2>/dev/null | awk '{print $1}' | grep -E "$forbidden" |
        sed 's/@.*//' | sort -u || true)

if [ -n "$expect" ]; then
    want=$(echo "$expect" | tr ',' '\n' | sort -u)
    if [ "$found" = "$want" ]; then
        echo "seam: the planted symbols were all caught: $(echo $found)"
        exit 0
    fi
    echo "seam: expected to catch: $(echo $want)" >&2
    echo "seam: caught:            $(echo $found)" >&2
    exit 1
fi

if [ -n "$found" ]; then
    while read -r sym; do
        echo "seam: $(basename "$file") uses $sym ($(echo "$sym" | c++filt))" >&2
    done <<< "$found"
    exit 1
fi
echo "seam: $(basename "$file") uses nothing beyond the platform layer"
