# Debian packages of the suite, sourced by run.sh and test.sh.

BEXA_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libxkbcommon-dev
  libcups2-dev libsodium-dev zlib1g-dev libjpeg-dev
  qt6-svg-dev libwmf-dev libemf2svg-dev
  fonts-liberation xdg-utils
)

BEXA_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  locales python3 python3-aiosmtpd python3-dbfread poppler-utils
  cups-daemon cups-client cups-bsd cups-filters
  xvfb xauth desktop-file-utils openbox python3-gi gir1.2-glib-2.0
)

# Installs what is missing; runs apt-get update once, and only when something is missing.
bexa_install_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

bexa_jobs() {
  nproc 2>/dev/null || echo 2
}
