#!/usr/bin/env bash
# browser_tests.sh PROGRAM BUILD: builds the web edition into BUILD/web from the assets of the
# native build BUILD, then runs the browser tests (web_edition.test.mjs) against the native
# PROGRAM. Exits 77 (skipped), saying why, when Emscripten, Chromium, Node.js 18 or later or
# playwright-core is missing: `make test-web` installs them (Debian 12's own Node.js will do).
set -euo pipefail

program=$(realpath "$1")
native_build=$(realpath "$2")
here=$(realpath "$(dirname "$0")")
repository=$(realpath "$here/../..")

skip() {
  echo "SKIPPED: the browser tests need $1; \`make test-web\` installs it and runs them"
  exit 77
}
command -v emcc >/dev/null || skip "Emscripten (emcc)"
command -v chromium >/dev/null || command -v chromium-browser >/dev/null || skip "Chromium"
command -v node >/dev/null || skip "Node.js"
node_major=$(node -p 'process.versions.node.split(".")[0]')
(( node_major >= 18 )) || skip "Node.js 18 or later (found $(node --version))"
[[ -f "$here/node_modules/playwright-core/package.json" ]] || skip "playwright-core in tests/web (npm ci)"

web_build="$native_build/web"
mkdir -p "$web_build"
if ! WEB_BUILD="$web_build" NATIVE_BUILD="$native_build" "$repository/platform/web/build.sh" >"$web_build/build.log" 2>&1; then
  cat "$web_build/build.log"
  echo "browser_tests.sh: the web edition did not build (log above)"
  exit 1
fi

export TESSERAVOLTIX_WEB_PAGE="$web_build"
export TESSERAVOLTIX_NATIVE_PROGRAM="$program"
cd "$here"
exec node --test web_edition.test.mjs
