#!/usr/bin/env python3
"""Runs the benchmarks of bench/ and prints one table of medians and ratios.

Every pair is measured side by side in the same run (A B A B ...), so that
drift of the machine hits both sides alike; a pair's ratio is the median of
its per-round ratios.

    harness.py [--quick] [--micro BINARY] [--skip-expand] [--skip-build] [--only ROWS]
"""
import argparse
import json
import os
import pathlib
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BENCH = pathlib.Path(__file__).resolve().parent
REPO = BENCH.parent
WORK = REPO / "build" / "bench-work"
sys.path.insert(0, str(BENCH))
import gen_crate  # noqa: E402

ROWS = []  # (section, name, value A, value B, ratio, target, verdict)
BUILD_CPU = {}  # (manifest, jobs) -> CPU seconds of each clean build


def row(section, name, a="", b="", ratio="", target="", verdict=""):
    ROWS.append((section, name, a, b, ratio, target, verdict))
    print("  %s: %s | %s | %s | %s %s" % (section, name, a, b, ratio, verdict), file=sys.stderr, flush=True)


def seconds(value):
    if value is None:
        return "n/a"
    if value >= 1:
        return "%.2f s" % value
    if value >= 1e-3:
        return "%.1f ms" % (value * 1e3)
    if value >= 1e-6:
        return "%.2f µs" % (value * 1e6)
    return "%.1f ns" % (value * 1e9)


def verdict(ratio, limit):
    return "met" if ratio <= limit else "MISSED"


def paired(run_a, run_b, rounds):
    """Alternates run_a and run_b `rounds` times; medians and median ratio."""
    a, b = [], []
    for _ in range(rounds):
        a.append(run_a())
        b.append(run_b())
    ratios = [x / y for x, y in zip(a, b)]
    return statistics.median(a), statistics.median(b), statistics.median(ratios)


# ---------------------------------------------------------------- micro


def micro(binary, repetitions, min_time):
    out = WORK / "micro.json"
    cmd = [str(binary), "--benchmark_format=json", "--benchmark_out=%s" % out,
           "--benchmark_out_format=json", "--benchmark_repetitions=%d" % repetitions,
           "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=%s" % min_time]
    print("+", " ".join(cmd), file=sys.stderr)
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
    data = json.loads(out.read_text())
    runs = {}
    skipped = {}
    for entry in data["benchmarks"]:
        name = entry.get("run_name", entry["name"])
        if entry.get("error_occurred"):
            skipped[name] = entry.get("error_message", "skipped")
            continue
        if entry.get("run_type") != "iteration":
            continue
        runs.setdefault(name, []).append(entry)
    median = {}
    for name, entries in runs.items():
        m = {"time": statistics.median(e["real_time"] * unit(e["time_unit"]) for e in entries)}
        for key in ("per_token", "bytes_per_second", "tokens"):
            if key in entries[0]:
                m[key] = statistics.median(e[key] for e in entries)
        median[name] = m
    return median, skipped, data.get("context", {})


def unit(name):
    return {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[name]


def report_micro(median, skipped):
    for name in sorted(skipped):
        row("core", name, "skipped: " + skipped[name])
    for name in sorted(median):
        m = median[name]
        value = seconds(m["time"]) + " /call"
        if "per_token" in m:
            value += ", %s /token" % seconds(m["per_token"])
        if "bytes_per_second" in m:
            value += ", %.0f MB/s" % (m["bytes_per_second"] / 1e6)
        row("core", name, value)
    # Flatness: per-token cost at the largest body against the smallest.
    families = {}
    for name, m in median.items():
        hit = re.match(r"(.*/\w+_tokens):(\d+)$", name)
        if hit and "per_token" in m:
            families.setdefault(hit.group(1), []).append((int(hit.group(2)), m["per_token"]))
    for family, points in sorted(families.items()):
        if len(points) < 2:
            continue
        points.sort()
        (small, a), (large, b) = points[0], points[-1]
        r = b / a
        row("target", "%s: per token at %d vs %d tokens" % (family, large, small), seconds(b), seconds(a),
            "%.2f" % r, "flat (≤ 1.5)", verdict(r, 1.5))
    for name, what in (("BM_entry_test/typical", "typical test function, macro alone"),
                       ("BM_bridge_expand_test/typical", "typical test function, decode + macro + encode")):
        if name in median:
            t = median[name]["time"]
            row("target", what, seconds(t), "", "", "< 5 µs", "met" if t < 5e-6 else "MISSED")


# ---------------------------------------------------------------- expansion


def first_error(text):
    """The first line of compiler output that says what went wrong."""
    for line in text.splitlines():
        if line.startswith("error"):
            return line.strip()
    return text.splitlines()[0] if text else "failed"


TIME_PASS = re.compile(r"time:\s*([\d.]+);.*\smacro_expand_crate\s*$")


def expansion_crate(variant, functions):
    return gen_crate.write(WORK / "expand" / ("%s-%d" % (variant, functions)), functions, variant)


def large_body_crate(variant, statements):
    return gen_crate.write(WORK / "expand" / ("%s-body-%d" % (variant, statements)), 0, variant, statements)


def expand_once(crate, output=None):
    """macro_expand_crate seconds, wall seconds and the peak RSS (bytes) of
    the largest process of the run, which is rustc."""
    (crate / "suite" / "src" / "lib.rs").touch()
    cmd = ["cargo", "+nightly", "rustc", "--offline", "-q", "-p", "suite", "--lib", "--profile", "test",
           "--", "-Zunpretty=expanded", "-Ztime-passes"]
    start = time.perf_counter()
    with open(output or os.devnull, "w") as out, tempfile.TemporaryFile("w+") as err:
        process = subprocess.Popen(cmd, cwd=crate, stdout=out, stderr=err, text=True)
        # wait4's usage of a child covers the descendants it waited for.
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        wall = time.perf_counter() - start
        err.seek(0)
        stderr = err.read()
    if process.returncode != 0:
        raise RuntimeError("expansion failed in %s:\n%s" % (crate, stderr[-3000:]))
    rss = usage.ru_maxrss * 1024
    for line in stderr.splitlines():
        hit = TIME_PASS.search(line)
        if hit:
            return float(hit.group(1)), wall, rss
    raise RuntimeError("no macro_expand_crate line in -Ztime-passes output of %s" % crate)


def megabytes(value):
    return "%.0f MB" % (value / 1e6)


def run_noise_floor(functions, rounds):
    """The baseline against itself: how far apart two equal sides come out."""
    crate = expansion_crate("baseline", functions)
    expand_once(crate)
    once = lambda: expand_once(crate)[0]
    a, b, r = paired(once, once, rounds)
    row("rustc", "noise floor: baseline against itself, N = %d" % functions, seconds(a), seconds(b), "%.3f" % r)


def same_expansion(crates):
    """Expands each crate once (which builds its dependencies) and says
    whether both give the same program; RuntimeError when one fails."""
    texts = {}
    for variant, crate in crates.items():
        path = crate / "expanded.rs"
        expand_once(crate, path)
        texts[variant] = path.read_bytes()
    return "identical" if texts["plugin"] == texts["baseline"] else "DIFFERENT"


def paired_expansions(crates, rounds):
    """Paired expansions of both crates: the medians and ratio of
    macro_expand_crate, and each round's (seconds, wall, peak RSS)."""
    samples = {"plugin": [], "baseline": []}

    def measure(variant):
        result = expand_once(crates[variant])
        samples[variant].append(result)
        return result[0]

    a, b, r = paired(lambda: measure("plugin"), lambda: measure("baseline"), rounds)
    return a, b, r, samples


def rss_row(samples, what, target):
    """The peak-RSS row of `samples`, with `target` (None: no target)."""
    ratio = statistics.median(x[2] / y[2] for x, y in zip(samples["plugin"], samples["baseline"]))
    rss_a = statistics.median(x[2] for x in samples["plugin"])
    rss_b = statistics.median(x[2] for x in samples["baseline"])
    row("rustc", "peak RSS of rustc, %s" % what, megabytes(rss_a), megabytes(rss_b), "%.3f" % ratio,
        "≤ %.2f" % target if target else "", verdict(ratio, target) if target else "")


# Expansion no slower than the figures of 2026-12-21, as ratios to the
# same-output baseline's macro_expand_crate.
EXPAND_TARGETS = {2000: 1.19, 20000: 1.13}


def run_expand(sizes, rounds):
    for functions in sizes:
        crates = {v: expansion_crate(v, functions) for v in ("plugin", "baseline")}
        try:
            same = same_expansion(crates)
        except RuntimeError as error:
            row("rustc", "N = %d" % functions, "n/a: " + first_error(str(error)))
            continue
        count = rounds if functions < 20000 else max(3, rounds // 2)
        a, b, r, samples = paired_expansions(crates, count)
        wall_a = statistics.median(x[1] for x in samples["plugin"])
        wall_b = statistics.median(x[1] for x in samples["baseline"])
        target = EXPAND_TARGETS.get(functions)
        row("rustc", "macro_expand_crate, N = %d (expanded text %s; %s more per function)"
            % (functions, same, seconds((a - b) / functions)), seconds(a), seconds(b), "%.3f" % r,
            "≤ %.2f" % target if target else "", verdict(r, target) if target else "")
        row("rustc", "cargo rustc wall, N = %d" % functions, seconds(wall_a), seconds(wall_b),
            "%.3f" % (wall_a / wall_b))
        rss_row(samples, "N = %d" % functions, 1.05 if functions >= 20000 else None)


def run_large_body(statements, rounds):
    """One function of `statements` top-level statements, against the
    baseline, which hands the body back whole."""
    crates = {v: large_body_crate(v, statements) for v in ("plugin", "baseline")}
    try:
        same = same_expansion(crates)
    except RuntimeError as error:
        row("rustc", "large body", "n/a: " + first_error(str(error)))
        return
    a, b, r, samples = paired_expansions(crates, rounds)
    what = "one function of %s top-level statements" % format(statements, ",").replace(",", " ")
    row("rustc", "macro_expand_crate, %s (expanded text %s)" % (what, same), seconds(a), seconds(b), "%.3f" % r,
        "≤ 1.20", verdict(r, 1.20))
    rss_row(samples, what, 1.10)


CALLGRIND_WRAPPER = """#!/bin/sh
rustc="$1"; shift
case " $* " in
  *" --crate-name suite "*) exec valgrind --tool=callgrind --callgrind-out-file="$RILLO_CALLGRIND_OUT" "$rustc" "$@" ;;
  *) exec "$rustc" "$@" ;;
esac
"""
# Inclusive instruction counts of these functions of rustc, from callgrind.
CALLGRIND_FUNCTIONS = {
    "expand_crate": "<rustc_expand::expand::MacroExpander>::expand_crate",
    "attribute macros": "<rustc_expand::proc_macro::AttrProcMacro as rustc_expand::base::AttrProcMacro>::expand ",
}


def callgrind_counts(crate):
    wrapper = WORK / "callgrind-rustc.sh"
    wrapper.write_text(CALLGRIND_WRAPPER)
    wrapper.chmod(0o755)
    out = crate / "callgrind.out"
    (crate / "suite" / "src" / "lib.rs").touch()
    env = dict(os.environ, RUSTC_WRAPPER=str(wrapper), RILLO_CALLGRIND_OUT=str(out))
    cmd = ["cargo", "+nightly", "rustc", "--offline", "-q", "-p", "suite", "--lib", "--profile", "test",
           "--", "-Zunpretty=expanded"]
    done = subprocess.run(cmd, cwd=crate, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0 or not out.exists():
        raise RuntimeError("callgrind run failed in %s:\n%s" % (crate, done.stderr[-3000:]))
    annotated = subprocess.run(["callgrind_annotate", "--inclusive=yes", str(out)], capture_output=True,
                               text=True).stdout
    counts = {}
    for line in annotated.splitlines():
        hit = re.match(r"\s*([\d,]+) .*PROGRAM TOTALS", line)
        if hit:
            counts["rustc total"] = int(hit.group(1).replace(",", ""))
        for key, needle in CALLGRIND_FUNCTIONS.items():
            if key not in counts and needle in line:
                counts[key] = int(line.split()[0].replace(",", ""))
    return counts


def run_callgrind(functions):
    """Instruction counts: repeatable where wall time drifts."""
    if not shutil.which("valgrind"):
        row("rustc", "instructions", "n/a: valgrind not installed")
        return
    try:
        counts = {v: callgrind_counts(expansion_crate(v, functions)) for v in ("plugin", "baseline")}
    except RuntimeError as error:
        row("rustc", "instructions, N = %d" % functions, "n/a: " + first_error(str(error)))
        return
    for key in ("rustc total", "expand_crate", "attribute macros"):
        a, b = counts["plugin"].get(key), counts["baseline"].get(key)
        if a and b:
            row("rustc", "instructions (callgrind), %s, N = %d" % (key, functions), "%.1f M" % (a / 1e6),
                "%.1f M" % (b / 1e6), "%.2f" % (a / b))


# ---------------------------------------------------------------- build cost


def clean_build(manifest, jobs):
    target = pathlib.Path(tempfile.mkdtemp(prefix="rillo-bench-target-"))
    try:
        cmd = ["cargo", "build", "--offline", "-q", "--manifest-path", str(manifest), "--target-dir",
               str(target), "-j", str(jobs)]
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        wall = time.perf_counter() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        if done.returncode != 0:
            raise RuntimeError("cargo build failed for %s:\n%s" % (manifest, done.stderr[-3000:]))
        BUILD_CPU.setdefault((str(manifest), jobs), []).append(
            after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
        return wall
    finally:
        shutil.rmtree(target, ignore_errors=True)


# Targets of a clean debug build, as ratios to the baseline crate's: wall time
# with all cores and with two (a typical CI runner), and CPU time (user + sys)
# with all cores. They ask for a core that needs nothing but a C++ compiler
# to cost about as much as a syn-based crate's own compile once syn is built.
BUILD_TARGETS = {"wall": 4.0, "wall -j2": 5.0, "cpu": 5.0}


def run_build(rounds):
    plugin = REPO / "Cargo.toml"
    baseline = BENCH / "baseline" / "Cargo.toml"
    if not plugin.exists():
        row("build", "clean build", "n/a: no Cargo.toml at the repository root yet")
        return
    row("build", "load at the start of the build rounds", load())
    for jobs in (os.cpu_count(), 2):
        try:
            a, b, r = paired(lambda: clean_build(plugin, jobs), lambda: clean_build(baseline, jobs), rounds)
        except RuntimeError as error:
            row("build", "clean build -j%d" % jobs, "n/a: " + first_error(str(error)))
            continue
        limit = BUILD_TARGETS["wall -j2" if jobs == 2 else "wall"]
        row("build", "clean debug build, wall, -j%d" % jobs, seconds(a), seconds(b), "%.2f" % r,
            "≤ %.1f" % limit, verdict(r, limit))
        cpu_a, cpu_b = BUILD_CPU[(str(plugin), jobs)], BUILD_CPU[(str(baseline), jobs)]
        cpu_r = statistics.median(x / y for x, y in zip(cpu_a, cpu_b))
        limit = BUILD_TARGETS["cpu"] if jobs != 2 else None
        row("build", "CPU time (user + sys) of that build, -j%d" % jobs, seconds(statistics.median(cpu_a)),
            seconds(statistics.median(cpu_b)), "%.2f" % cpu_r, "≤ %.1f" % limit if limit else "",
            verdict(cpu_r, limit) if limit else "")
    row("build", "load at the end of the build rounds", load())


# ---------------------------------------------------------------- table


def machine():
    model = "unknown CPU"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    tools = []
    for cmd in (["c++", "--version"], ["rustc", "--version"], ["rustc", "+nightly", "--version"]):
        try:
            tools.append(subprocess.run(cmd, capture_output=True, text=True).stdout.splitlines()[0])
        except (OSError, IndexError):
            pass
    return "%d CPUs (nproc), %s; %s" % (os.cpu_count(), model, "; ".join(tools))


def load():
    try:
        return "load average %s" % " ".join(open("/proc/loadavg").read().split()[:3])
    except OSError:
        return "load average unknown"


def table():
    lines = ["", "machine: " + machine(), "at the end: " + load(), ""]
    header = ("what", "ours (A)", "baseline (B)", "A/B", "target", "")
    lines.append("| " + " | ".join(header) + " |")
    lines.append("|" + "---|" * len(header))
    section = None
    for sec, name, a, b, ratio, target, mark in ROWS:
        if sec != section:
            section = sec
            lines.append("| **%s** | | | | | |" % sec)
        lines.append("| %s | %s | %s | %s | %s | %s |" % (name, a, b, ratio, target, mark))
    return "\n".join(lines)


def checkpoint():
    """The table so far, in case a later part does not finish."""
    (WORK / "table.md").write_text(table() + "\n")


def print_table():
    print(table())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--micro", help="the Google Benchmark binary")
    parser.add_argument("--quick", action="store_true", help="fewer rounds and sizes, for a smoke run")
    parser.add_argument("--skip-expand", action="store_true")
    parser.add_argument("--skip-build", action="store_true")
    parser.add_argument("--only", help="expansion rows to run, comma-separated: sizes of N and `body` "
                        "(e.g. 2000,20000,body); implies --skip-build")
    args = parser.parse_args()
    WORK.mkdir(parents=True, exist_ok=True)
    print("at the start:", load(), file=sys.stderr)
    if args.micro:
        median, skipped, _ = micro(args.micro, 3 if args.quick else 5, "0.05" if args.quick else "0.1")
        report_micro(median, skipped)
        checkpoint()
    if args.only:
        wanted = args.only.split(",")
        sizes = [int(w) for w in wanted if w.isdigit()]
        if sizes:
            run_expand(sizes, 3 if args.quick else 5)
        if "body" in wanted:
            run_large_body(250000 if args.quick else 2500000, 3 if args.quick else 5)
        print_table()
        return
    if not args.skip_expand:
        run_noise_floor(2000, 3 if args.quick else 5)
        run_expand([200, 2000] if args.quick else [200, 2000, 20000], 3 if args.quick else 5)
        checkpoint()
        run_large_body(250000 if args.quick else 2500000, 3 if args.quick else 5)
        checkpoint()
        if not args.quick:
            run_callgrind(200)
            checkpoint()
    if not args.skip_build:
        run_build(2 if args.quick else 5)
        checkpoint()
    print_table()


if __name__ == "__main__":
    main()
