#!/usr/bin/env python3
"""Checks that every folder of src includes only the folders below it.

The layers, from the bottom up, are the list LAYERS; a file may include headers of its own
folder and of any folder earlier in the list, never of a later one (folders on one line are
beside each other and include neither). Prints each include that runs the wrong way and exits
1 when there is one.
"""
import os
import re
import sys

LAYERS = [
    ["platform"],
    ["media"],
    ["core"],
    ["widgets"],
    ["preferences"],
    ["tasks"],
    ["conversion"],
    ["profiles"],
    ["player"],
    ["tools"],
    ["app", "cli"],
]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"')


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    rank = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
    wrong = []
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        if folder not in rank:
            wrong.append(f"src/{folder}: not a known layer; add it to LAYERS in {__file__}")
            continue
        for base, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                file = os.path.join(base, name)
                with open(file, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match or match.group(1) == folder:
                            continue
                        target = match.group(1)
                        if target in rank and rank[target] >= rank[folder]:
                            wrong.append(f"{os.path.relpath(file, src)}:{number}: "
                                         f"{folder} includes {target}")
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
