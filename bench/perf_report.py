#!/usr/bin/env python3
"""Turns the benchmark program's JSON output into the Markdown table of docs/performance.md.

Usage: perf_report.py RESULTS.json [COMMAND]
Each operation's figures are the median and the fastest of its timed runs; the targets are
judged on the median, the growth on the fastest runs (other work on the machine only ever adds
time, so the fastest run is the best estimate of the operation's own cost). The sqlite3 figure
is the median wall time of the shell running the same recorded SQL on a copy of the same
store, less the median of the shell run with an empty script on that store.
"""
import json
import sys

SMALL, LARGE = 3650, 35000
LINEAR = LARGE / SMALL

# name: (title, target in ms at 3,650 readings or None, scenario whose SQL the shell ran)
OPERATIONS = [
    ("Startup", "Start-up to a filled list (in process)", 500, "Startup"),
    ("StartupProcess", "Start-up to a filled list (new process)", 500, "Startup"),
    ("SearchKeystrokeEvery", "Search keystroke, every reading listed", 16, "SearchKeystrokeEvery"),
    ("SearchKeystrokeMonth", "Search keystroke, one month listed", 16, "SearchKeystrokeMonth"),
    ("SaveNewReading", "Save of a new reading", 16, "SaveNewReading"),
    ("PruneAndCompact", "Prune and compaction at start", None, "PruneAndCompact"),
    ("Statistics", "Statistics (average, A1C, hourly percentiles)", 16, "Statistics"),
    ("PdfReport", "PDF report, saved and shown", 1000, "PdfReport"),
    ("Workbook", "Workbook export", 200, "Workbook"),
]


def load(path):
    with open(path) as f:
        data = json.load(f)
    figures = {}
    for run in data["benchmarks"]:
        # With --benchmark_repetitions the medians across the repetitions stand for the run.
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        if run.get("run_type") == "iteration" and any(
                other.get("run_type") == "aggregate" for other in data["benchmarks"]):
            continue
        if run.get("error_occurred"):
            figures[run["name"].split("/iterations")[0]] = ("error", run.get("error_message", ""))
            continue
        name = run["name"].split("/iterations")[0]
        figures[name] = run.get("median_ms", run["real_time"])
        if "min_ms" in run:
            figures[name + "/min"] = run["min_ms"]
    return data["context"], figures


def ms(value):
    if value is None:
        return "–"
    if isinstance(value, tuple):
        return "failed"
    return f"{value:.1f}" if value >= 10 else f"{value:.2f}"


def number(value):
    return value if isinstance(value, (int, float)) else None


def main():
    context, figures = load(sys.argv[1])
    command = sys.argv[2] if len(sys.argv) > 2 else "./scripts/bench"
    out = []
    out.append(f"Machine: {context.get('cpu_model', '?')}, {context.get('num_cpus', '?')} CPUs (nproc), "
               f"{context.get('mhz_per_cpu', '?')} MHz; Qt {context.get('qt', '?')}, "
               f"SQLite {context.get('sqlite_library', '?')}; run {context.get('date', '?')}, "
               f"load average at start {', '.join(f'{x:.2f}' for x in context.get('load_avg', []))}.")
    out.append("")
    out.append(f"Command: `{command}`")
    out.append("")
    out.append("| Operation | Readings | Tidemark, median (ms) | Tidemark, fastest (ms) | sqlite3, same SQL (ms) "
               "| Ratio | Target | Met |")
    out.append("|---|---:|---:|---:|---:|---:|---|---|")
    growth_rows = []
    for name, title, target, sql in OPERATIONS:
        for readings in (SMALL, LARGE):
            own = figures.get(f"Tidemark/{name}/{readings}")
            shell = figures.get(f"Sqlite3/{sql}/{readings}")
            if own is None and shell is None:
                continue
            ratio = f"{own / shell:.1f}×" if number(own) and number(shell) else "–"
            if readings == SMALL and target is not None:
                goal = f"< {target} ms"
                met = "yes" if number(own) is not None and own < target else "no"
            else:
                goal, met = "", ""
            fastest = figures.get(f"Tidemark/{name}/{readings}/min")
            out.append(f"| {title} | {readings:,} | {ms(own)} | {ms(fastest)} | {ms(shell)} | {ratio} | {goal} | {met} |")
        small = number(figures.get(f"Tidemark/{name}/{SMALL}"))
        large = number(figures.get(f"Tidemark/{name}/{LARGE}"))
        small_min = number(figures.get(f"Tidemark/{name}/{SMALL}/min"))
        large_min = number(figures.get(f"Tidemark/{name}/{LARGE}/min"))
        if small and large and small_min and large_min:
            growth_rows.append((title, large_min / small_min, large / small))
    if growth_rows:
        out.append("")
        out.append(f"Growth from {SMALL:,} to {LARGE:,} readings ({LINEAR:.2f}× the readings; linear growth "
                   f"is a factor of {LINEAR:.2f} or less):")
        out.append("")
        out.append("| Operation | Factor, fastest runs | Factor, medians | No faster than linear |")
        out.append("|---|---:|---:|---|")
        for title, factor, median_factor in growth_rows:
            out.append(f"| {title} | {factor:.2f} | {median_factor:.2f} | {'yes' if factor <= LINEAR else 'no'} |")
    errors = [(k, v[1]) for k, v in figures.items() if isinstance(v, tuple)]
    if errors:
        out.append("")
        out.append("Failed runs:")
        for name, message in errors:
            out.append(f"- {name}: {message}")
    print("\n".join(out))


if __name__ == "__main__":
    main()
