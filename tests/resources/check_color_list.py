#!/usr/bin/env python3
"""Checks the colour picker's list byte by byte: 140 CRLF lines of
"#RRGGBB|Name|display name", unique names, the agreed first line."""

import re
import sys

FIRST = "#FFB6C1|LightPink|浅粉红"


def main(path):
    data = open(path, "rb").read()
    errors = []
    if data.startswith(b"\xef\xbb\xbf"):
        errors.append("starts with a byte-order mark")
    if not data.endswith(b"\r\n"):
        errors.append("last line has no CRLF")
    raw_lines = data.split(b"\r\n")[:-1]
    if any(b"\n" in line or b"\r" in line for line in raw_lines):
        errors.append("a line end other than CRLF")
    lines = [line.decode("utf-8") for line in raw_lines]
    if len(lines) != 140:
        errors.append(f"{len(lines)} lines, expected 140")
    if lines and lines[0] != FIRST:
        errors.append(f"first line is {lines[0]!r}")
    names = []
    for number, line in enumerate(lines, 1):
        fields = line.split("|")
        if len(fields) != 3 or not all(fields):
            errors.append(f"line {number}: {len(fields)} fields")
            continue
        colour, name, display = fields
        if not re.fullmatch(r"#[0-9A-Fa-f]{6}", colour):
            errors.append(f"line {number}: colour {colour!r}")
        if not re.fullmatch(r"[A-Z][A-Za-z]*", name) or "grey" in name.lower():
            errors.append(f"line {number}: name {name!r}")
        if not re.search(r"[\u4e00-\u9fff]", display):
            errors.append(f"line {number}: display name {display!r}")
        names.append(name)
    if len(set(names)) != len(names):
        errors.append("names repeat")
    for error in errors:
        print(error)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
