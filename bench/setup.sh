#!/usr/bin/env bash
# Installs the Debian packages that the benchmark reads or compares with, where missing.
set -euo pipefail
packages=(
    mawk gawk sed coreutils time indent astyle
    # The C example programs of these -dev packages (in /usr/share/doc/*/examples).
    zlib1g-dev nettle-dev libxmlsec1-dev liblzma-dev libidn2-dev libtasn1-6-dev
    libpng-dev libexpat1-dev libjpeg62-turbo-dev libxslt1-dev
    # The Free Pascal sources; the SQL of PostgreSQL's extensions.
    fpc-source postgresql-15
)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd=sudo
echo "Installing for the benchmark: ${missing[*]}"
$sudo_cmd apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
