#!/usr/bin/env bash
# Run by CheckPackaging.cmake (CHECK=private-group) with the check's folder, whose try/ holds a
# copy of the scripts with the stand-ins for scripts/try-release, and the source tree.
#
# A login's umask 0002 (Debian 13's) leaves a person's folders writable by their own group, which
# no other account is in: scripts/dbservers (its folder, and the folders above it) and
# scripts/try-release (--out) take such a folder as the account's own. A folder writable by a group
# another account is in (nogroup, nobody's) they still refuse. The runtime folder, writable by
# the account's group, is taken for the servers too (not for root, which has none).
# Exit 77 when the account has no private group, or nothing can give a folder another group.
set -uo pipefail
export LC_ALL=C
base=$1 source=$2
uid=$(id -u) gid=$(id -g)
failed=0

# Whether the account's primary group has no other account in it.
private=true
for member in $(getent group "$gid" | cut -d: -f4 | tr , ' '); do
  case "$(id -u "$member" 2>/dev/null)" in "$uid" | 0) ;; *) private=false ;; esac
done
if getent passwd | awk -F: -v gid="$gid" -v uid="$uid" '$4 == gid && $3 != uid && $3 != 0 { found = 1 } END { exit !found }'; then
  private=false
fi
# A group that nobody (another account) has as its primary group, given to a folder of ours.
shared_group=$(id -gn nobody 2>/dev/null)
if [ "$uid" -eq 0 ]; then
  give_shared() { chgrp "$shared_group" "$1"; }
elif sudo -n true >/dev/null 2>&1; then
  give_shared() { sudo -n chgrp "$shared_group" "$1"; }
else
  give_shared() { return 1; }
fi

folder() { # name mode [shared]: a fresh folder of ours
  rm -rf -- "${base:?}/$1"
  mkdir -p -- "$base/$1" && chmod "$2" "$base/$1" || return 1
  if [ "${3:-}" = shared ]; then give_shared "$base/$1"; fi
}

# scripts/dbservers start and stop, the servers unable to start (their ports taken), in DIR.
dbservers() {
  local dir=$1 expect=$2 command output rc
  for command in start stop; do
    rc=0
    output=$(env -u TIDEMARK_DBSERVERS_MARK -u CI TIDEMARK_DBSERVERS_DIR="$dir" TIDEMARK_PG_PORT="$busy" \
      TIDEMARK_MYSQL_PORT="$busy" timeout -k 5 60 bash "$source/scripts/dbservers" "$command" 2>&1) || rc=$?
    report "scripts/dbservers $command in $dir" "$expect" "$rc" "$output"
  done
}

try_release() {
  local out=$1 expect=$2 output rc=0
  output=$(timeout -k 5 60 env PATH="$base/try/bin:$PATH" TRY_RELEASE_WINDOW_SECONDS=1 TRY_RELEASE_DIR="$base/try/var" \
    bash "$base/try/tree/scripts/try-release" --out "$out" trixie 2>&1 </dev/null) || rc=$?
  if printf '%s\n' "$output" | grep -q '^try-release: the screenshot and the logs go to '; then rc=0; else rc=1; fi
  report "scripts/try-release --out $out" "$expect" "$rc" "$(printf '%s\n' "$output" | grep -m 1 -- '--out\|logs go to')"
}

report() { # what expected(takes|refuses) rc output
  local got=takes
  [ "$3" -eq 0 ] || got=refuses
  echo "$1: $got${4:+: $4}" | head -n 3
  if [ "$got" != "$2" ]; then echo "  expected: $2"; failed=1; fi
}

coproc LISTENER { exec perl -MIO::Socket::INET -e '
  my $s = IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1", LocalPort => 0) or die "listen: $!";
  print $s->sockport, "\n"; STDOUT->flush; sleep 600'; }
read -r busy <&"${LISTENER[0]}"
trap 'kill "$LISTENER_PID" 2>/dev/null; rm -rf -- "${base:?}/own" "$base/own-servers" "$base/shared" "$base/shared-servers" "$base/runtime"' EXIT

tried_private=false tried_shared=false
if [ "$private" = true ]; then
  tried_private=true
  # As a build folder is under umask 0002: the servers' folder made in it, or made so itself.
  folder own 775 && dbservers "$base/own/servers" takes
  folder own-servers 775 && dbservers "$base/own-servers" takes
  folder own 775 && try_release "$base/own/out" takes
  folder own 775 && try_release "$base/own" takes
  if [ "$uid" -ne 0 ]; then
    folder runtime 770 || failed=1
    output=$(env -u TIDEMARK_DBSERVERS_DIR -u TIDEMARK_DBSERVERS_MARK XDG_RUNTIME_DIR="$base/runtime" \
      bash "$source/scripts/dbservers" stop 2>&1)
    echo "scripts/dbservers stop, the runtime folder writable by the account's group: $output"
    case "$output" in *"no folder"*) failed=1 ;; esac
  fi
fi
if [ -n "$shared_group" ] && folder shared 775 shared 2>/dev/null; then
  tried_shared=true
  dbservers "$base/shared/servers" refuses
  folder shared-servers 775 shared && dbservers "$base/shared-servers" refuses
  try_release "$base/shared/out" refuses
  try_release "$base/shared" refuses
fi
if [ "$failed" -eq 0 ] && { [ "$tried_private" = false ] || [ "$tried_shared" = false ]; }; then
  [ "$tried_private" = true ] || echo "the account's primary group has another account in it: nothing to try"
  [ "$tried_shared" = true ] || echo "no folder can be given nobody's group here (not root, and no sudo -n)"
  exit 77
fi
exit "$failed"
