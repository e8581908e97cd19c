#!/usr/bin/env bash
# The layers point one way: core and domain include nothing of the pages, core nothing of
# the data layer, and widgets are handed the preferences store instead of reaching for it.
set -u
cd "$(dirname "$0")/../.."
failed=0
check() {
  local what=$1 hits=$2
  if [ -n "$hits" ]; then
    echo "$what:"
    echo "$hits"
    failed=$((failed + 1))
  fi
}
check "presentation included below it" "$(grep -rn '#include "presentation/' app/src/core app/src/domain app/src/data)"
check "the data layer included by core" "$(grep -rn '#include "data/' app/src/core)"
check "the preferences store reached through its global" \
  "$(grep -rn -E '(^|[^_.>[:alnum:]])prefs\(\)|UserPreferencesRepositoryImpl::instance\(\)' app/src/presentation | grep -v -E '^\S+:[0-9]+:\s*//')"
if [ "$failed" -gt 0 ]; then
  echo "$failed failed"
  exit 1
fi
echo "3 passed, 0 failed"
