#!/usr/bin/env python3
"""Runs clang-tidy over our sources, skipping a file whose last check was clean and whose inputs are
unchanged: the file, every header it includes (from the build's dependency records), its compile
command, .clang-tidy and the clang-tidy version. Findings are never cached, so a file with findings is
checked again on every run.

Usage: tidy_cached.py BUILD_DIR ROOT PATH_REGEX LOG
Exit 0 when every file is clean, 1 otherwise (the findings are in LOG)."""
import concurrent.futures
import hashlib
import json
import os
import re
import subprocess
import sys


def ninja_deps(build):
    """object file (relative to build) -> header paths, from ninja's dependency log."""
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True, check=False).stdout
    deps, current = {}, None
    for line in out.splitlines():
        if line and not line.startswith(" "):
            current = line.split(":", 1)[0]
            deps[current] = []
        elif current and line.strip():
            deps[current].append(line.strip())
    return deps


def file_digest(path, memo):
    if path not in memo:
        h = hashlib.sha256()
        try:
            with open(path, "rb") as f:
                h.update(f.read())
        except OSError:
            h.update(b"missing")
        memo[path] = h.hexdigest()
    return memo[path]


def main():
    build, root, pattern, log = sys.argv[1:5]
    build, root = os.path.abspath(build), os.path.abspath(root)
    cache = os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "quillmark-ci", "tidy")
    try:
        os.makedirs(cache, exist_ok=True)
    except OSError:
        cache = None
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True, check=False).stdout
    with open(os.path.join(root, ".clang-tidy"), "rb") as f:
        config = f.read()
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    deps = ninja_deps(build)
    regex = re.compile(pattern)
    memo = {}
    todo = []
    for entry in commands:
        source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if not regex.search(source):
            continue
        m = re.search(r"\s-o\s+(\S+)", entry.get("command", ""))
        obj = entry.get("output") or (m.group(1) if m else "")
        headers = deps.get(obj, None)
        h = hashlib.sha256()
        h.update(version.encode())
        h.update(config)
        # Paths relative to the root, so that another clone of the same sources hits the cache.
        h.update(entry.get("command", " ".join(entry.get("arguments", []))).replace(root, "@").encode())
        h.update(file_digest(source, memo).encode())
        if headers is None:
            key = None  # no dependency record: always check
        else:
            for header in sorted(headers):
                path = os.path.normpath(os.path.join(build, header))
                if path.startswith("/usr/"):
                    continue  # system headers change with the packages, and then the version does too
                h.update(os.path.relpath(path, root).encode())
                h.update(file_digest(path, memo).encode())
            key = h.hexdigest()
        if cache and key and os.path.exists(os.path.join(cache, key)):
            continue
        todo.append((source, key))

    def check(item):
        source, key = item
        run = subprocess.run(["clang-tidy", "-p", build, "--quiet", "-extra-arg=-Wno-unknown-warning-option", source],
                             capture_output=True, text=True, check=False)
        text = run.stdout + run.stderr
        clean = run.returncode == 0 and not re.search(r"(warning|error): ", text)
        if clean and cache and key:
            open(os.path.join(cache, key), "w").close()
        return source, clean, text

    failed = False
    with open(log, "w", encoding="utf-8") as out, \
            concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for source, clean, text in pool.map(check, todo):
            if not clean:
                failed = True
                out.write(text)
    print(f"clang-tidy: {len(todo)} files checked, the others unchanged since a clean check")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
