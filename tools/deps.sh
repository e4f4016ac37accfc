# Sourced by ./play and ./test: makes sure the Debian packages the build needs are there.
# As root it installs what is missing with apt-get; otherwise it prints the one line to run.

MK_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libbullet-dev libsdl2-dev libopenal-dev nlohmann-json3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl-dev libgl1-mesa-dri libegl-dev xvfb xauth glslang-tools
  fonts-dejavu-core clang libclang-rt-14-dev
)

mk_missing_packages() {
  local p missing=()
  for p in "${MK_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

mk_ensure_deps() {
  local missing
  missing=$(mk_missing_packages)
  [ -z "$missing" ] && return 0
  echo "==> installing Debian packages: $missing"
  if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q || { echo "apt-get update failed" >&2; return 1; }
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing || { echo "apt-get install failed" >&2; return 1; }
  else
    echo "These packages are missing. Install them with:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    return 1
  fi
}

# The game builds with clang: GCC 12 destroys temporaries of a co_await expression twice (a
# lambda with captures passed to a wait, a string argument of a nested routine), which the
# routines of every component would trip over.
MK_CC=${MK_CC:-clang}
MK_CXX=${MK_CXX:-clang++}

# mk_configure DIR [cmake options...]: configures DIR (Release, clang, Ninja) unless it already is.
mk_configure() {
  local dir=$1; shift
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*$MK_CXX\$" "$dir/CMakeCache.txt"; then
    echo "==> $dir was configured with another compiler: configuring it again"
    rm -rf "$dir"
  fi
  if [ ! -f "$dir/build.ninja" ]; then
    echo "==> configuring $dir"
    mkdir -p "$dir"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER="$MK_CC" \
      -DCMAKE_CXX_COMPILER="$MK_CXX" "$@" >"$dir.configure.log" 2>&1 || {
      cat "$dir.configure.log" >&2; return 1; }
  fi
}

# mk_build DIR [cmake options...]: configure once, then build incrementally.
mk_build() {
  local dir=$1
  mk_configure "$@" || return 1
  echo "==> building $dir"
  cmake --build "$dir" -- -j"${MK_JOBS:-$(nproc)}"
}
# mk_virtual_display [Xvfb options...]: when there is no DISPLAY, starts a virtual X server of
# its own and exports DISPLAY. Xvfb takes the first display number nobody holds (it claims the
# number's lock file atomically) and reports it through -displayfd, so runs started at the same
# moment never share or fight over a display. The server is stopped when the calling shell exits.
mk_virtual_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  command -v Xvfb >/dev/null || { echo "==> no Xvfb: tests that need a window will skip" >&2; return 0; }
  local tmp number
  tmp=$(mktemp -d)
  mkfifo "$tmp/displayfd"
  Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3>"$tmp/displayfd" >"$tmp/xvfb.log" 2>&1 &
  MK_XVFB_PID=$!
  trap 'kill "$MK_XVFB_PID" 2>/dev/null; wait "$MK_XVFB_PID" 2>/dev/null || true' EXIT
  if ! read -r -t 30 number <"$tmp/displayfd" || [ -z "$number" ]; then
    echo "==> Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    rm -rf "$tmp"
    return 1
  fi
  rm -rf "$tmp"
  export DISPLAY=":$number"
  echo "==> virtual display $DISPLAY"
}
