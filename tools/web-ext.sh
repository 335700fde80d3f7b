#!/bin/sh
# Mozilla's web-ext (lint, and run: Firefox with an unsigned extension),
# installed once from the npm registry into a cache: CLIP_TOOLS_CACHE, else
# the user's. Runs of several tests at once install it once.
#   tools/web-ext.sh ARGUMENTS...
set -eu
version=10.9.0
base=${CLIP_TOOLS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brisko-clip-fetcher}
cache=$base/web-ext-$version
webext=$cache/node_modules/.bin/web-ext
if [ ! -x "$webext" ]; then
  mkdir -p "$cache"
  flock "$cache/.installing" sh -c '
    [ -x "$2" ] ||
      npm install --prefix "$1" --no-audit --no-fund --silent "web-ext@$3"' \
    sh "$cache" "$webext" "$version"
fi
exec "$webext" "$@"
