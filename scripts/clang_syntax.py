#!/usr/bin/env python3
"""Checks that the application's sources and the fuzz targets still compile with clang.

The fuzz build needs clang, and clang accepts less than gcc in places (it took lambda captures
of structured bindings only from version 16), so a source that gcc builds can silently stop the
fuzz build. This runs clang with -fsyntax-only over every source of the library, with the flags
the build itself uses (from compile_commands.json of a configured build folder), and over
fuzz/, with the library's flags. Syntax only, in parallel, with the headers nearly every source
includes (src/app/pch.h) precompiled once, templates instantiated there: a few minutes on two
cores (without it each source parses Qt and the JSON library again, three to four times as long).
"""

import argparse
import concurrent.futures
import json
import os
import pathlib
import shlex
import shutil
import subprocess
import sys
import tempfile

# gcc options clang does not know, and the precompiled header gcc made (clang cannot read it).
DROPPED = {"-fpch-preprocess", "-Winvalid-pch", "-fconcepts-diagnostics-depth"}


def clang_arguments(command, compiler):
    words = shlex.split(command)
    kept = [compiler]
    skip = False
    for index, word in enumerate(words[1:], start=1):
        if skip:
            skip = False
            continue
        if word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if word == "-include" and index + 1 < len(words) and "cmake_pch" in words[index + 1]:
            skip = True
            continue
        if word in ("-c", "-MD", "-MMD") or word.split("=")[0] in DROPPED or "cmake_pch" in word:
            continue
        kept.append(word)
    return kept


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--compiler", default="clang++-14")
    parser.add_argument("only", nargs="*", help="check only sources whose path contains one of these")
    args = parser.parse_intermixed_args()

    source_root = pathlib.Path(__file__).resolve().parent.parent
    app = source_root / "src" / "app"
    compiler = shutil.which(args.compiler)
    if not compiler:
        print(f"{args.compiler} is missing (scripts/deps.sh installs it)", file=sys.stderr)
        return 1
    entries = json.loads((pathlib.Path(args.build_dir) / "compile_commands.json").read_text())

    jobs = []
    template = None
    for entry in entries:
        source = pathlib.Path(entry["file"]).resolve()
        if app not in source.parents:
            continue
        command = entry.get("command") or shlex.join(entry["arguments"])
        words = clang_arguments(command, compiler)
        words = [w for w in words if w != entry["file"]]
        jobs.append((entry["directory"], words + ["-fsyntax-only", str(source)], source))
        template = template or (entry["directory"], words)
    if template is None:
        print("no library source in compile_commands.json", file=sys.stderr)
        return 1
    for source in sorted((source_root / "fuzz").glob("*.cpp")):
        jobs.append((template[0], template[1] + ["-fsyntax-only", str(source)], source))

    if args.only:
        jobs = [job for job in jobs if any(part in str(job[2]) for part in args.only)]

    failed = []
    with tempfile.TemporaryDirectory(prefix="clang-syntax-") as scratch:
        # One precompiled header, for every source checked with the same flags as the first.
        header = app / "pch.h"
        flags = template[1]
        pch = pathlib.Path(scratch) / "pch.pch"
        made = subprocess.run(flags + ["-fpch-instantiate-templates", "-x", "c++-header", str(header),
                                       "-Xclang", "-emit-pch", "-o", str(pch)],
                              cwd=template[0], capture_output=True, text=True)
        if made.returncode != 0:
            failed.append(header)
            sys.stdout.write(made.stderr)
        else:
            jobs = [(directory, words[:len(flags)] + ["-include-pch", str(pch)] + words[len(flags):], source)
                    if words[:len(flags)] == flags else (directory, words, source)
                    for directory, words, source in jobs]

        def check(job):
            directory, words, source = job
            done = subprocess.run(words, cwd=directory, capture_output=True, text=True)
            return source, done.returncode, done.stderr

        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            for source, code, errors in pool.map(check, jobs):
                if code != 0:
                    failed.append(source)
                    sys.stdout.write(errors)
    print(f"clang syntax check: {len(jobs)} sources, {len(failed)} failed")
    for source in failed:
        print(f"  {source.relative_to(source_root)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
