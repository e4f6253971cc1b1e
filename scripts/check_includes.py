#!/usr/bin/env python3
"""Checks that every quoted include of the program's folders points down the layers.

A file may include headers of its own folder and of the folders its layer lists below. Some windows
may not know their concrete parent either: they reach it through an interface of their own, so those
rules also hold for everything a file includes indirectly. Prints each include that points up and
exits 1 when there is one.

Usage: check_includes.py [ROOT]   (ROOT: the source tree, by default the one this script is in)
"""
import fnmatch
import os
import re
import sys

PORTABLE = {"util", "model", "exchange"}
# What each folder may include besides itself; resource ids are there for every folder with windows.
ALLOWED = {
    "util": set(),
    "model": {"util"},
    "exchange": {"util", "model"},
    "win": {"util"},
    "webview": PORTABLE | {"win"},
    "uikit": PORTABLE | {"win", "webview", "resources"},
    "workspace": PORTABLE | {"win", "webview", "uikit", "resources"},
    "dialogs": PORTABLE | {"win", "webview", "uikit", "workspace", "resources"},
    "setup": PORTABLE | {"win", "webview", "uikit", "workspace", "dialogs", "resources"},
    "app": PORTABLE | {"win", "webview", "uikit", "workspace", "dialogs", "setup", "resources"},
    "uninstaller": {"util", "win", "resources"},
}

# Windows that reach their parent through an interface they define: (files, headers they must not
# reach, directly or through other headers).
NO_PARENT = [
    ("workspace/tree_grid*", ["workspace/group_wnd.h", "workspace/page_ctrl.h", "workspace/page_array.h"]),
    ("workspace/group_wnd*", ["workspace/page_ctrl.h", "workspace/page_array.h"]),
    ("workspace/page_ctrl*", ["workspace/page_array.h"]),
]

# Known includes that point up, each to go when its reason does: (file pattern, header pattern).
EXCEPTIONS = []

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".cpp")


def sources(root):
    for folder in ALLOWED:
        for base, _, names in sorted(os.walk(os.path.join(root, folder))):
            relative = os.path.relpath(base, root).replace(os.sep, "/")
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    yield f"{relative}/{name}"


def includes_of(root, path, cache):
    if path not in cache:
        try:
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                cache[path] = INCLUDE.findall(f.read())
        except OSError:
            cache[path] = []
    return cache[path]


def reached(root, path, cache):
    """Every header of the tree that path includes, directly or not, with the chain to it."""
    seen = {}
    stack = [(path, [path])]
    while stack:
        current, chain = stack.pop()
        for header in includes_of(root, current, cache):
            if header in seen or not os.path.isfile(os.path.join(root, header)):
                continue
            seen[header] = chain + [header]
            stack.append((header, seen[header]))
    return seen


def excepted(path, header, used):
    for f, h in EXCEPTIONS:
        if fnmatch.fnmatch(path, f) and fnmatch.fnmatch(header, h):
            used.add((f, h))
            return True
    return False


def check(root, used=None):
    """The includes that point up; `used` collects the exceptions that were needed."""
    used = set() if used is None else used
    cache = {}
    problems = []
    for path in sources(root):
        folder = path.split("/", 1)[0]
        for header in includes_of(root, path, cache):
            target = header.split("/", 1)[0]
            if "/" not in header or target == folder or not os.path.isdir(os.path.join(root, target)):
                continue
            if target not in ALLOWED[folder] and not excepted(path, header, used):
                problems.append(f'{path}: includes "{header}": {folder}/ may not include {target}/')
        for pattern, parents in NO_PARENT:
            if not fnmatch.fnmatch(path, pattern):
                continue
            for header, chain in reached(root, path, cache).items():
                if header in parents:
                    problems.append(f"{path}: reaches its parent's {header} ({' -> '.join(chain)})")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    used = set()
    problems = check(root, used)
    for p in problems:
        print(p)
    for f, h in EXCEPTIONS:
        if (f, h) not in used:
            print(f'note: the exception for {f} including "{h}" is no longer needed; remove it')
    if problems:
        print(f"{len(problems)} include(s) point up the layers")
        return 1
    print("includes point down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
