#!/usr/bin/env python3
"""The JSON reader and writer beside RapidJSON: ours/RapidJSON speed ratios, CPU time.

Cold (the default): a fresh process per document and library. Each run reads a document's text
from a file and does one operation COUNT times: the first time pays for every page it touches,
the later ones show whether the pages are used again. Rounds interleave the documents, the
libraries and the benchmark binaries (to compare two builds side by side); the table gives
medians over the rounds.

Warm (--warm): every document in one process per binary, Google Benchmark's repetitions in
random interleaving; the table gives the medians.

    bench/json_vs_rapidjson.py [--warm] [--bench build/native/bench/json_bench ...]
        [--rounds 5] [--count 20] [--documents members_100k,repeats_100k]
        [--operations read,write] [--after-cjk]
"""
import argparse
import json
import pathlib
import random
import statistics
import subprocess
import sys
import tempfile

DOCUMENTS = ["reply_1KB", "replies_1MiB", "replies_16MiB", "escapes_1MiB", "nested30_1MiB",
             "members_100k", "repeats_100k", "escaped_200k"]
LIBRARIES = ["kelo", "rapidjson"]


def run(bench, path, operation, library, count, after_cjk):
    command = [bench, "--cold", str(path), operation, library, str(count)]
    out = subprocess.run(command + ["--after-cjk"] if after_cjk else command,
                         check=True, capture_output=True, text=True).stdout
    return {key: float(value) for key, value in (field.split("=") for field in out.split())}


def warm(benches, documents, operations, rounds):
    pattern = "^({})/({})/(kelo|rapidjson)$".format("|".join(operations), "|".join(documents))
    print("| binary | operation | document | kelo (us) | RapidJSON (us) | ours/RapidJSON |")
    print("|---|---|---|---|---|---|")
    for bench in benches:
        out = subprocess.run([bench, "--benchmark_filter=" + pattern,
                              f"--benchmark_repetitions={rounds}",
                              "--benchmark_enable_random_interleaving=true",
                              "--benchmark_min_time=0.2", "--benchmark_format=json"],
                             check=True, capture_output=True, text=True).stdout
        medians = {b["run_name"]: b["cpu_time"] / 1e3 for b in json.loads(out)["benchmarks"]
                   if b.get("aggregate_name") == "median"}
        for operation in operations:
            for document in documents:
                ours = medians[f"{operation}/{document}/kelo"]
                theirs = medians[f"{operation}/{document}/rapidjson"]
                print(f"| {bench} | {operation} | {document} | {ours:.1f} | {theirs:.1f} "
                      f"| {theirs / ours:.2f}x |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bench", action="append", help="json_bench binaries (repeatable)")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--count", type=int, default=20)
    parser.add_argument("--documents", default=",".join(DOCUMENTS))
    parser.add_argument("--operations", default="read,write")
    parser.add_argument("--warm", action="store_true")
    parser.add_argument("--after-cjk", action="store_true",
                        help="cold: each process converts one Chinese character before its runs")
    args = parser.parse_args()
    benches = args.bench or [str(pathlib.Path(__file__).resolve().parent.parent /
                                 "build/native/bench/json_bench")]
    documents = args.documents.split(",")
    operations = args.operations.split(",")
    if args.warm:
        warm(benches, documents, operations, args.rounds)
        return 0
    results = {}
    with tempfile.TemporaryDirectory() as folder:
        paths = {}
        for document in documents:
            paths[document] = pathlib.Path(folder) / (document + ".json")
            subprocess.run([benches[0], "--dump", document, str(paths[document])], check=True)
        runs = [(b, d, o, l) for b in benches for d in documents for o in operations
                for l in LIBRARIES]
        for _ in range(args.rounds):
            random.shuffle(runs)
            for key in runs:
                bench, document, operation, library = key
                results.setdefault(key, []).append(
                    run(bench, paths[document], operation, library, args.count,
                        args.after_cjk))

    def median(key, field):
        return statistics.median(r[field] for r in results[key])

    print("| binary | operation | document | kelo first (us) | RapidJSON first | ours/RapidJSON "
          "| kelo later (us) | RapidJSON later | ours/RapidJSON | kelo faults first/later |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for bench in benches:
        for operation in operations:
            for document in documents:
                ours, theirs = (bench, document, operation, "kelo"), (bench, document, operation,
                                                                      "rapidjson")
                row = [bench, operation, document]
                for field in ("first_us", "later_us"):
                    a, b = median(ours, field), median(theirs, field)
                    row += [f"{a:.0f}", f"{b:.0f}", f"{b / a:.2f}x" if a > 0 else "-"]
                row.append(f"{median(ours, 'first_faults'):.0f}/{median(ours, 'later_faults'):.0f}")
                print("| " + " | ".join(row) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
