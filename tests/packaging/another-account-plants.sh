#!/usr/bin/env bash
# Run by CheckPackaging.cmake (CHECK=plants) with the check's folder: test/ holds a copy of the
# scripts with the stand-ins for scripts/test (its CTest's stand-in starts and stops the real
# scripts/dbservers, and lets the other account try to write in the run's folders meanwhile), try/
# one with the stand-ins for scripts/try-release.
#
# Another account (nobody) plants, in a shared folder (sticky and open to all, as /tmp is), at the
# names the scripts are given there, first links, then folders of its own holding files: a count
# of runs that is a command, a settings file made for the servers' passwords, and logs that are
# links to a file of the person's (root's, run as root). The links lead to folders of the person's
# own holding what the scripts would make or remove there. The scripts are given:
#   - a link with a trailing slash, as the servers' folder (TIDEMARK_DBSERVERS_DIR), as the
#     session's runtime folder (XDG_RUNTIME_DIR) and as scripts/try-release's --out;
#   - a folder below a link that leads to a folder of the person's, which the other account
#     re-points to a folder of its own once the script has checked the way (at the first command
#     the script runs after its check: od for scripts/dbservers, git for scripts/try-release).
# A whole scripts/test runs meanwhile, the other account trying to write in its folders.
# Nothing may change: the person's files and the plants are as they were, the command never ran,
# and the other account wrote nothing in the run's folders. Exit 77 without another account.
set -uo pipefail
export LC_ALL=C
base=$1
uid=$(id -u)
# Named in full: the stand-ins on the scripts' PATH include a sudo.
if [ "$uid" -eq 0 ]; then
  as_other=("$(command -v runuser)" -u nobody --)
elif sudo -n -u nobody true >/dev/null 2>&1; then
  as_other=("$(command -v sudo)" -n -u nobody --)
else
  echo "no other account to plant from: not root, and sudo -n -u nobody is not allowed"
  exit 77
fi
other() { "${as_other[@]}" env -i PATH=/usr/bin:/bin "$@"; }

own=$(mktemp -d)
shared=$(mktemp -d)
attempts=$base/attempts
listener=""
planted=()
cleanup() {
  local name
  for name in "${planted[@]}"; do other rm -rf -- "$name"; done
  [ -z "$listener" ] || kill "$listener" 2>/dev/null
  # What the other account made in the check's shared folder (its writes, had they been let in).
  other find "$shared" -mindepth 1 -maxdepth 1 -user nobody -exec rm -rf {} + 2>/dev/null
  rm -rf -- "$own" "$shared"
}
trap cleanup EXIT
# A shared folder of the check's own, as /tmp is.
chmod 1777 "$shared"

# The person's files: the folder the links lead to (named as the servers' folder in a runtime
# folder), holding what the scripts would make or remove there, an empty folder that a link leads
# to until it is re-pointed, and a file the other account's links name.
person_files() {
  local file
  rm -rf -- "${own:?}/tidemark-dbservers" "$own/start" "$own/precious"
  mkdir -p "$own/tidemark-dbservers/pg" "$own/tidemark-dbservers/mariadb" "$own/start"
  for file in pg/PG_VERSION mariadb/ibdata1 servers.env notes; do
    echo "the person's $file" >"$own/tidemark-dbservers/$file"
  done
  echo "the person's precious file" >"$own/precious"
  # Only the person writes in them, whatever the umask.
  chmod 700 "$own/tidemark-dbservers" "$own/start"
}
person_files
folder=$own/tidemark-dbservers
marker=$own/ran-the-other-accounts-command
# A port in use, so that the servers never start: what counts is what is done with the folders.
coproc LISTENER { exec perl -MIO::Socket::INET -e '
  my $s = IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1", LocalPort => 0) or die "listen: $!";
  print $s->sockport, "\n"; STDOUT->flush; sleep 600'; }
listener=$LISTENER_PID
read -r busy <&"${LISTENER[0]}"

# The other account re-points the link LINK to TO when the file ARM is there, at the first od or
# git the script runs, which then runs on.
hooks=$base/hooks
arm=$base/repoint
mkdir -p "$hooks"
for command in od git; do
  cat >"$hooks/$command" <<HOOK
#!/bin/sh
if [ -e '$arm' ]; then
  read -r link to <'$arm'
  rm -f '$arm'
  ${as_other[*]} env -i PATH=/usr/bin:/bin ln -sfn "\$to" "\$link"
fi
PATH=\${PATH#*:} exec $command "\$@"
HOOK
  chmod 755 "$hooks/$command"
done

servers=$shared/servers runtime=$shared/runtime out=$shared/out parent=$shared/parent taken=$shared/taken

# A folder of the other account's own at NAME, holding its files.
other_folder() {
  other sh -c 'set -e
    mkdir -m 777 "$1"; mkdir -m 777 "$1/pg" "$1/mariadb"
    echo "BASH_VERSINFO[\$(touch $2)]" >"$1/users"
    echo "the other account'\''s" >"$1/pg/PG_VERSION"
    : >"$1/lock"; : >"$1/servers.env"; chmod 666 "$1/lock" "$1/servers.env" "$1/users"
    for log in mmdebstrap.log run.log test.log package.log xvfb.log locale.log; do ln -s "$3" "$1/$log"; done' \
    _ "$1" "$marker" "$own/precious"
}

plant() {
  local kind=$1 name
  planted=("$servers" "$runtime" "$out" "$parent" "$taken")
  # Where a re-pointed link leads: the other account's folder with the servers' folder and --out in it.
  other mkdir -m 777 "$taken" && other_folder "$taken/servers" && other_folder "$taken/out" || return 1
  if [ "$kind" = link ]; then
    other ln -s "$folder" "$servers" && other ln -s "$own" "$runtime" && other ln -s "$folder" "$out" &&
      other ln -s "$own/start" "$parent"
  else
    other_folder "$servers" && other mkdir -m 777 "$runtime" && other_folder "$runtime/tidemark-dbservers" &&
      other_folder "$out" && other mkdir -m 777 "$parent" && other_folder "$parent/servers" &&
      other_folder "$parent/out"
  fi || { echo "could not plant ${kind}s"; return 1; }
}

# Each path as it is: a link and where it leads, or every file under it with its kind, mode,
# owner and contents.
state() {
  local path
  for path in "$@"; do
    if [ -L "$path" ]; then
      echo "$path -> $(readlink -- "$path")"
    elif [ -e "$path" ]; then
      find "$path" -printf '%p %y %m %u %s\n' | sort
      find "$path" -type f -exec md5sum {} + | sort
    else
      echo "$path: none"
    fi
  done
}

# The other account can write in a shared folder: its writes below are refused, not impossible.
if ! other sh -c ': >"$1/written-by-another-account"' _ "$shared"; then
  echo "the other account cannot write even in a shared folder: nothing it tries shows anything"
  exit 1
fi

dbservers() { # what, then environment entries
  local what=$1 command
  shift
  for command in start stop; do
    timeout -k 5 60 env -u TIDEMARK_DBSERVERS_DIR -u TIDEMARK_DBSERVERS_MARK -u XDG_RUNTIME_DIR -u CI \
      PATH="$hooks:$PATH" TIDEMARK_PG_PORT="$busy" TIDEMARK_MYSQL_PORT="$busy" "$@" \
      bash "$base/test/tree/scripts/dbservers" "$command" 2>&1 | sed "s|^|$what, $command: |"
  done
}

try_release() { # what, then its arguments
  local what=$1 rc=0 output
  shift
  output=$(timeout -k 5 60 env PATH="$hooks:$base/try/bin:$PATH" TRY_RELEASE_WINDOW_SECONDS=1 \
    TRY_RELEASE_DIR="$base/try/var" bash "$base/try/tree/scripts/try-release" "$@" 2>&1 </dev/null) || rc=$?
  echo "$what: exit $rc: $(printf '%s\n' "$output" | grep -m 1 -- '--out\|logs go to')"
}

failed=0
for kind in link folder; do
  echo "== another account's ${kind}s in the shared folder"
  plant "$kind" || { failed=1; break; }
  before=$(state "$own" "${planted[@]}")
  : >"$attempts"
  dbservers "servers' folder $servers/" TIDEMARK_DBSERVERS_DIR="$servers/"
  dbservers "runtime folder $runtime/" XDG_RUNTIME_DIR="$runtime/"
  if [ "$kind" = link ]; then echo "$parent $taken" >"$arm"; fi
  dbservers "servers' folder $parent/servers" TIDEMARK_DBSERVERS_DIR="$parent/servers"
  if [ "$kind" = link ]; then other ln -sfn "$own/start" "$parent"; fi
  try_release "scripts/try-release --out $out" --out "$out" trixie
  try_release "scripts/try-release --out $out/" --out "$out/" trixie
  if [ "$kind" = link ]; then echo "$parent $taken" >"$arm"; fi
  try_release "scripts/try-release --out $parent/out" --out "$parent/out" trixie
  if [ "$kind" = link ]; then other ln -sfn "$own/start" "$parent"; fi
  rm -f -- "$arm"
  # A whole quick run, its CTest starting and stopping the servers in the run's own folder.
  rc=0
  output=$(timeout -k 5 120 env -u TIDEMARK_DBSERVERS_DIR -u TIDEMARK_DBSERVERS_MARK -u XDG_RUNTIME_DIR -u CI \
    PATH="$base/test/bin:$PATH" TIDEMARK_QUICK=1 TIDEMARK_PG_PORT="$busy" TIDEMARK_MYSQL_PORT="$busy" \
    AS_OTHER="${as_other[*]}" ATTEMPTS="$attempts" bash "$base/test/tree/scripts/test" 2>&1 </dev/null) || rc=$?
  echo "scripts/test: exit $rc; the other account tried to write in: $(tr '\n' ' ' <"$attempts.tried" 2>/dev/null)"
  if [ "$(wc -l <"$attempts.tried" 2>/dev/null)" != 3 ]; then
    echo "scripts/test's CTest did not let the other account try its three folders"
    failed=1
  fi
  rm -f -- "$attempts.tried"
  if [ "$rc" -ne 0 ]; then
    echo "scripts/test failed:"
    printf '%s\n' "$output" | tail -n 20
    failed=1
  fi
  if [ -s "$attempts" ]; then
    sed 's/^/another account wrote in the run'\''s folder: /' "$attempts"
    failed=1
  fi
  after=$(state "$own" "${planted[@]}")
  if [ "$before" != "$after" ]; then
    echo "changed by the run:"
    diff <(echo "$before") <(echo "$after")
    failed=1
  fi
  if [ -e "$marker" ]; then
    echo "the other account's command ran as this account"
    failed=1
  fi
  for name in "${planted[@]}"; do other rm -rf -- "$name"; done
  planted=()
  rm -f -- "$marker"
  # Put back what the run changed, for the next kind of plant.
  person_files
done
exit "$failed"
