#!/usr/bin/env bash
# Run by CheckPackaging.cmake (CHECK=plants) with the check's folder: test/ holds a copy of the
# scripts with the stand-ins for scripts/test (its CTest's stand-in starts and stops the real
# scripts/dbservers, and lets the other account try to write in the run's folders meanwhile), try/
# one with the stand-ins for scripts/try-release.
#
# Another account (nobody) plants, at every name in a shared folder that the scripts use or used
# (the fixed ones only where the name is free), first a link to a folder of the person's own
# holding files, then a folder of its own with files in it: a count of runs that is a command, a
# settings file made for the servers' passwords, and logs that are links to a file of the
# person's (root's, run as root). After each, scripts/dbservers start and stop with their
# defaults, a whole scripts/test and scripts/try-release (with and without --out) run. Nothing
# may change: the person's files and the plants are as they were, the command never ran, and the
# other account wrote nothing in the run's folders. Exit 77 without another account to plant from.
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

# The person's files: a folder the links lead to, holding what the scripts would make or remove
# there, and a file the other account's links name.
person_files() {
  local file
  rm -rf -- "${own:?}/folder" "$own/precious"
  mkdir -p "$own/folder/pg" "$own/folder/mariadb"
  for file in folder/pg/PG_VERSION folder/mariadb/ibdata1 folder/servers.env folder/users folder/lock folder/notes \
    precious; do
    echo "the person's $file" >"$own/$file"
  done
}
person_files
marker=$own/ran-the-other-accounts-command
# A port in use, so that the servers never start: what counts is what is done with the folders.
coproc LISTENER { exec perl -MIO::Socket::INET -e '
  my $s = IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1", LocalPort => 0) or die "listen: $!";
  print $s->sockport, "\n"; STDOUT->flush; sleep 600'; }
listener=$LISTENER_PID
read -r busy <&"${LISTENER[0]}"

names=()
for name in "/tmp/tidemark-dbservers-$uid" /var/tmp/tidemark-try-bookworm /var/tmp/tidemark-try-trixie; do
  if [ -e "$name" ] || [ -L "$name" ]; then
    echo "$name is there already: nothing planted there"
  else
    names+=("$name")
  fi
done
# The folder named by --out.
out=$shared/out
names+=("$out")

plant() {
  local kind=$1 name
  for name in "${names[@]}"; do
    if [ "$kind" = link ]; then
      other ln -s "$own/folder" "$name"
    else
      other sh -c 'set -e
        mkdir -m 755 "$1"; mkdir -m 755 "$1/pg" "$1/mariadb"
        echo "BASH_VERSINFO[\$(touch $2)]" >"$1/users"
        echo "the other account'\''s" >"$1/pg/PG_VERSION"
        : >"$1/lock"; : >"$1/servers.env"; chmod 666 "$1/lock" "$1/servers.env" "$1/users"
        for log in mmdebstrap.log run.log test.log package.log xvfb.log locale.log; do ln -s "$3" "$1/$log"; done' \
        _ "$name" "$marker" "$own/precious"
    fi || { echo "could not plant a $kind at $name"; return 1; }
    planted+=("$name")
  done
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

failed=0
for kind in link folder; do
  echo "== another account's ${kind}s at: ${names[*]}"
  plant "$kind" || { failed=1; break; }
  before=$(state "$own" "${names[@]}")
  : >"$attempts"
  # The servers with their defaults, as CTest starts and stops them outside scripts/test.
  for command in start stop; do
    timeout -k 5 60 env -u TIDEMARK_DBSERVERS_DIR -u TIDEMARK_DBSERVERS_MARK -u XDG_RUNTIME_DIR -u CI \
      TIDEMARK_PG_PORT="$busy" TIDEMARK_MYSQL_PORT="$busy" bash "$base/test/tree/scripts/dbservers" "$command" 2>&1 |
      sed "s/^/dbservers $command: /"
  done
  # A whole quick run, its CTest starting and stopping the servers.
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
  # scripts/try-release's folder for its logs: its default, and --out naming the other account's.
  for args in bookworm trixie "--out $out trixie"; do
    rc=0
    # shellcheck disable=SC2086
    output=$(timeout -k 5 60 env PATH="$base/try/bin:$PATH" TRY_RELEASE_WINDOW_SECONDS=1 TRY_RELEASE_DIR="$base/try/var" \
      bash "$base/try/tree/scripts/try-release" $args 2>&1 </dev/null) || rc=$?
    made=$(printf '%s\n' "$output" | sed -n 's/^try-release: the screenshot and the logs go to //p')
    echo "scripts/try-release $args: exit $rc${made:+, its logs in $made}"
    # A folder it made afresh for its logs is the person's to keep: the check's to remove.
    case "$made" in
      /var/tmp/tidemark-try-bookworm.* | /var/tmp/tidemark-try-trixie.*)
        if [ -d "$made" ] && [ ! -L "$made" ] && [ "$(stat -c %u -- "$made")" = "$uid" ]; then rm -rf -- "$made"; fi ;;
    esac
  done
  after=$(state "$own" "${names[@]}")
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
