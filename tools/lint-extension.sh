#!/bin/sh
# Checks the Firefox package of the extension against the add-on rules
# with Mozilla's web-ext. Warnings count as errors.
#   tools/lint-extension.sh EXTENSION_DIR
set -eu
exec "$(dirname "$0")/web-ext.sh" lint --warnings-as-errors \
  --source-dir "$1/firefox"
