#!/usr/bin/env bash
# Installs the Debian packages that are missing (one apt-get call, only when needed),
# then configures and builds into build/ with warnings as errors.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < "$here/tools/packages.txt"
if (( ${#missing[@]} )); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
# Warnings are errors here, as in CI, which runs this script. Everything is built, the tests too.
cmake -S "$here" -B "$here/build" -G Ninja -DBUILD_TESTING=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$here/build" -j "$(nproc)"
# Register the tag library so that the player can create its classes.
if [[ -x "$here/build/bin/comreg" && -f "$here/build/bin/Tagloom.so" ]]; then
  "$here/build/bin/comreg" "$here/build/bin/Tagloom.so"
fi
