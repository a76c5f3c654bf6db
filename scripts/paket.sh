#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing) needs,
# only when one of them is missing.
set -euo pipefail
paket=(cmake ninja-build g++ qt6-base-dev qt6-translations-l10n libsqlite3-dev libcurl4-openssl-dev libbenchmark-dev xdg-utils)
if [ "${1:-}" = test ]; then
  paket+=(python3-aiosmtpd poppler-utils sqlite3 fonts-dejavu-core chromium)
fi
saknas=()
for p in "${paket[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || saknas+=("$p")
done
if [ ${#saknas[@]} -gt 0 ]; then
  echo "Installerar: ${saknas[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${saknas[@]}" >/dev/null
fi
