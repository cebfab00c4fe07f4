#!/usr/bin/env bash
# The browser tests, as ctest runs them (tests/web/CMakeLists.txt):
#   browser_tests.sh page PROGRAM BUILD        builds the web edition into BUILD/web with the
#                                              tools of the native build BUILD (the web.page case)
#   browser_tests.sh run PROGRAM BUILD FILE    runs one test file (buttons.test.mjs ...) against
#                                              that page and the native PROGRAM (web.browser.*)
# Exits 77 (skipped), saying why, when Emscripten, Chromium, Node.js 18 or later or playwright-core
# is missing: `make test-web` installs them (Debian 12's own Node.js will do).
set -euo pipefail

usage() { echo "usage: browser_tests.sh page PROGRAM BUILD | run PROGRAM BUILD FILE" >&2; exit 2; }
[[ $# -ge 3 ]] || usage
mode=$1
program=$(realpath "$2")
native_build=$(realpath "$3")
here=$(realpath "$(dirname "$0")")
repository=$(realpath "$here/../..")
web_build="$native_build/web"

skip() {
  echo "SKIPPED: the browser tests need $1; \`make test-web\` installs it and runs them"
  exit 77
}
command -v emcc >/dev/null || skip "Emscripten (emcc)"
command -v chromium-headless-shell >/dev/null || command -v chromium >/dev/null || command -v chromium-browser >/dev/null ||
  skip "Chromium"
command -v node >/dev/null || skip "Node.js"
node_major=$(node -p 'process.versions.node.split(".")[0]')
(( node_major >= 18 )) || skip "Node.js 18 or later (found $(node --version))"
[[ -f "$here/node_modules/playwright-core/package.json" ]] || skip "playwright-core in tests/web (npm ci)"

case $mode in
page)
  [[ $# -eq 3 ]] || usage
  mkdir -p "$web_build"
  if ! WEB_BUILD="$web_build" NATIVE_BUILD="$native_build" "$repository/platform/web/build.sh" >"$web_build/build.log" 2>&1; then
    cat "$web_build/build.log"
    echo "browser_tests.sh: the web edition did not build (log above)"
    exit 1
  fi
  echo "The web edition is built in $web_build"
  ;;
run)
  [[ $# -eq 4 ]] || usage
  if [[ ! -f "$web_build/index.html" || ! -f "$web_build/tesseravoltix.wasm" ]]; then
    echo "browser_tests.sh: no page in $web_build: ctest's web.page builds it (or: browser_tests.sh page $2 $3)"
    exit 1
  fi
  export TESSERAVOLTIX_WEB_PAGE="$web_build"
  export TESSERAVOLTIX_NATIVE_PROGRAM="$program"
  cd "$here"
  exec node --test "$4"
  ;;
*)
  usage
  ;;
esac
