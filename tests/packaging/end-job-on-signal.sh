# Sourced by the checks that start a script as a job of its own (set -m), its pid in `pid`. A
# signal that ends the check (CTest's timeout, or an interrupted test run ending its stage's
# process group) does not reach that job: the check hands SIGTERM on to the script, as a person's
# signal would reach it, and waits a while for it to end all it started itself (its servers, its
# folders). It is not killed: cut short, it would leave them behind.
end_job_on_signal() {
  trap '' INT TERM HUP
  if [ -n "${pid:-}" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 80); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
}
pid=""
trap 'end_job_on_signal; exit 143' TERM
trap 'end_job_on_signal; exit 130' INT
trap 'end_job_on_signal; exit 129' HUP
