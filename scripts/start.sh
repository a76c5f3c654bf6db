#!/usr/bin/env bash
# Builds the program, makes the default installation when there is none, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/paket.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target lunavik
ini="${LUNAVIK_WINDIR:-${XDG_CONFIG_HOME:-$HOME/.config}/lunavik}"
if [ ! -f "$ini/LUNAVIK7.INI" ]; then
  ./build/lunavik --install "${XDG_DATA_HOME:-$HOME/.local/share}/lunavik"
fi
exec ./build/lunavik "$@"
