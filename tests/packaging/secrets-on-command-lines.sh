#!/usr/bin/env bash
# Run by CheckPackaging.cmake (CHECK=secrets) with the check's folder and the source tree.
#
# Any account reads every process's command line (/proc/PID/cmdline, as ps shows it). While
# scripts/dbservers starts servers of the check's own, those of every process are read over and
# over until the start ends (the commands it starts others with held a moment, so that none slips
# by): none may hold a password of the servers' servers.env. Then
# PostgreSQL's superuser, and MariaDB's root, are tried over TCP as another account would: without a
# password, and with each password-like word read there and those of servers.env. None gets in.
# Exit 77 without PostgreSQL or MariaDB installed.
set -uo pipefail
export LC_ALL=C
base=$1 source=$2
psql=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)/psql
[ -x "$psql" ] || psql=$(command -v psql)
mariadb=$(command -v mariadb || command -v mysql)
mariadbd=$(command -v mariadbd || ls /usr/sbin/mariadbd 2>/dev/null)
if [ ! -x "$psql" ] || [ -z "$mariadb" ] || [ -z "$mariadbd" ]; then
  echo "PostgreSQL or MariaDB is not installed (scripts/deps --tests installs them)"
  exit 77
fi
free_port() {
  local port=$1
  while ss -Htln | awk '{print $4}' | grep -q ":$port\$"; do port=$((port + 1)); done
  echo "$port"
}

rm -rf -- "$base"
mkdir -p -- "$base"
# The servers' folder: their own accounts pass through it when this runs as root.
folder=$(mktemp -d)
chmod 711 "$folder"
servers=$folder/servers
pg_port=$(free_port 54349) my_port=$(free_port 33089)
export TIDEMARK_DBSERVERS_DIR=$servers TIDEMARK_PG_PORT=$pg_port TIDEMARK_MYSQL_PORT=$my_port
unset TIDEMARK_DBSERVERS_MARK TIDEMARK_PG_PASSWORD TIDEMARK_MYSQL_PASSWORD
cleanup() {
  bash "$source/scripts/dbservers" stop --force >/dev/null 2>&1
  rm -rf -- "$folder"
}
trap cleanup EXIT

# Each command line once, as read; the readers stop when the file "stop" is there.
perl -e '
  my ($stop) = @ARGV; my %seen; $| = 1;
  until (-e $stop) {
    opendir(my $proc, "/proc") or die "/proc: $!";
    for my $pid (grep { /^\d+$/ } readdir($proc)) {
      open(my $file, "<", "/proc/$pid/cmdline") or next;
      local $/; my $line = <$file>; close($file);
      next unless defined $line && length $line;
      $line =~ tr/\0/ /;
      print "$line\n" unless $seen{$line}++;
    }
    closedir($proc);
  }' "$base/stop" >"$base/seen" &
reader=$!
(while [ ! -e "$base/stop" ]; do ps -e -ww -o args=; done | sort -u >"$base/seen-by-ps") &
ps_reader=$!
# The commands that start others, and the servers' clients, as the script finds them on the PATH,
# each held for a moment before it runs: a command line that shows only for as long as a process
# takes to start another is then read every time, not by chance.
mkdir -p "$base/held"
for command in env runuser sudo setpriv mariadb mysql mariadb-install-db; do
  printf '#!/bin/sh\nsleep 0.2\nPATH=${PATH#*:} exec %s "$@"\n' "$command" >"$base/held/$command"
  chmod 755 "$base/held/$command"
done
rc=0
PATH=$base/held:$PATH bash "$source/scripts/dbservers" start >"$base/start.log" 2>&1 || rc=$?
: >"$base/stop"
wait "$reader" "$ps_reader"
cat "$base/start.log"
settings=$servers/servers.env
value() { sed -n "s/^$1=//p" "$settings" | head -n 1; }
if [ "$rc" -ne 0 ] || [ "$(value PG_STATUS)" != running ] || [ "$(value MYSQL_STATUS)" != running ]; then
  echo "scripts/dbservers start (exit $rc) did not start both servers: nothing to try"
  exit 1
fi
echo "read $(wc -l <"$base/seen") command lines from /proc and $(wc -l <"$base/seen-by-ps") from ps during the start"

failed=0
passwords=("$(value PG_PASSWORD)" "$(value MYSQL_PASSWORD)")
for password in "${passwords[@]}"; do
  if grep -hF -- "$password" "$base/seen" "$base/seen-by-ps"; then
    echo "a password of servers.env was on the command line above"
    failed=1
  fi
done

# What another account would try: every word of the command lines that could be a password
# (after = or -p, or long enough), and the passwords of servers.env.
mapfile -t words < <(cat "$base/seen" "$base/seen-by-ps" | tr ' ' '\n' |
  sed -n 's/^[^=]*PASSWORD=//p; s/^[^=]*PWD=//p; s/^-p\(..*\)/\1/p; /^[0-9A-Za-z_+-]\{16,\}$/p' | sort -u)
candidates=("" "${passwords[@]}" "${words[@]}")
echo "trying the superusers over TCP with ${#candidates[@]} passwords, one of them none"
for password in "${candidates[@]}"; do
  if PGPASSWORD=$password PGPASSFILE=/nonexistent HOME=/nonexistent "$psql" -w -X -q -A -t -h 127.0.0.1 \
      -p "$pg_port" -U postgres -d postgres -c 'SELECT current_user' >/dev/null 2>&1; then
    echo "PostgreSQL's superuser got in over TCP with the password '$password'"
    failed=1
  fi
  if MYSQL_PWD=$password HOME=/nonexistent "$mariadb" --no-defaults -h 127.0.0.1 -P "$my_port" -u root \
      -e 'SELECT current_user()' >/dev/null 2>&1; then
    echo "MariaDB's root got in over TCP with the password '$password'"
    failed=1
  fi
done
# The test user still gets in over TCP with its password: the refusals above are not the server's
# refusing every login.
if ! PGPASSWORD=$(value PG_PASSWORD) PGPASSFILE=/nonexistent "$psql" -w -X -q -h 127.0.0.1 -p "$pg_port" \
    -U "$(value PG_USER)" -d "$(value PG_DATABASE)" -c 'SELECT 1' >/dev/null; then
  echo "the test user cannot reach PostgreSQL over TCP with its password"
  failed=1
fi
exit "$failed"
