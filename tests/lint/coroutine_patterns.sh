#!/usr/bin/env bash
# g++ 12 miscompiles a co_await inside a condition (`if (!co_await ready())` crashes at run
# time): the logic awaits into a named local and tests that instead.
set -u
cd "$(dirname "$0")/../.."
hits=$(grep -rn -E '(if|while) *\(!? *co_await|(&&|\|\|) *co_await' app plugins --include=*.cpp --include=*.h | grep -v -E '^\S+:[0-9]+:\s*//')
if [ -n "$hits" ]; then
  echo "co_await inside a condition:"
  echo "$hits"
  exit 1
fi
echo "1 passed, 0 failed"
