#!/usr/bin/env bash
# ./dev, run by a user who cannot install what it lacks: where sudo is missing or refuses, it names the packages and
# what to do, and stops without a word from the shell.
set -euo pipefail
project=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/lacking" "$work/no_sudo" "$work/refusing"

# Every package looks missing.
printf '#!/bin/sh\nexit 1\n' >"$work/lacking/dpkg-query"
# sudo as it answers a user without rights, or one without a terminal.
printf '#!/bin/sh\necho "sudo: a terminal is required to read the password" >&2\nexit 1\n' >"$work/refusing/sudo"
chmod 755 "$work/lacking/dpkg-query" "$work/refusing/sudo"
# The system's commands, less sudo.
for command in /usr/bin/* /bin/*; do
  [[ ${command##*/} == sudo || -e $work/no_sudo/${command##*/} ]] || ln -s "$command" "$work/no_sudo/"
done

as_user=()
((EUID != 0)) || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)

failures=0
expect_advice() {  # CASE PATH
  local status=0
  "${as_user[@]}" env PATH="$2" "$project/dev" lint headers </dev/null >"$work/out" 2>"$work/err" || status=$?
  local advice="only root can install: g++ libboost-dev"
  local how="Install them as root (apt-get install g++ libboost-dev), then run ./dev again."
  if ((status != 1)) || ! grep -qF "$advice" "$work/err" || ! grep -qF "$how" "$work/err" ||
    grep -qE 'line [0-9]+:|command not found' "$work/err"; then
    echo "$1: exit $status, and it said:" >&2
    cat "$work/err" >&2
    failures=$((failures + 1))
  fi
}

expect_advice "without sudo" "$work/lacking:$work/no_sudo"
expect_advice "with a sudo that refuses" "$work/lacking:$work/refusing:$work/no_sudo"
echo "$((2 - failures)) passed, $failures failed"
((failures == 0))
