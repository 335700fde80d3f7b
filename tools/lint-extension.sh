#!/bin/sh
# Checks the Firefox package of the extension against the add-on rules
# with Mozilla's web-ext, installed once from the npm registry into the
# user's cache. Warnings count as errors.
#   tools/lint-extension.sh EXTENSION_DIR
set -eu
version=8.10.0
cache=${XDG_CACHE_HOME:-$HOME/.cache}/brisko-clip-fetcher/web-ext-$version
webext=$cache/node_modules/.bin/web-ext
if [ ! -x "$webext" ]; then
  mkdir -p "$cache"
  npm install --prefix "$cache" --no-audit --no-fund --silent "web-ext@$version"
fi
"$webext" lint --warnings-as-errors --source-dir "$1/firefox"
