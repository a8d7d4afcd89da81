#!/usr/bin/env python3
"""Reads a crash dump of the library (format: platform/README.md) and prints
what it holds as JSON: the header's fields, the mapping that holds the failed
instruction (with the instruction's offset in its file, for addr2line), and
whether the stack section is as long as it says."""
import json
import sys

data = open(sys.argv[1], "rb").read()
header_end = data.index(b"\nMAPS\n")
lines = data[:header_end].decode("utf-8").split("\n")
if lines[0] != "REELKIT-DUMP 1":
    sys.exit("not a dump: %r" % lines[0])
out = {"registers": {}}
for line in lines[1:]:
    key, _, value = line.partition(" ")
    if key == "reg":
        name, _, number = value.partition(" ")
        out["registers"][name] = int(number, 16)
    elif key in ("signal", "si_code", "pid", "tid", "time_ms"):
        out[key] = int(value)
    elif key in ("fault_address", "exception_code", "exception_address"):
        out[key] = int(value, 16)
    else:
        out[key] = value

rest = data[header_end + len(b"\nMAPS\n"):]
stack_at = rest.index(b"\nSTACK ") + 1
maps = rest[:stack_at].decode("utf-8").splitlines()
stack_line_end = rest.index(b"\n", stack_at)
_, sp, count = rest[stack_at:stack_line_end].decode("ascii").split(" ")
out["stack_sp"] = int(sp, 16)
out["stack_bytes"] = int(count)
stack = rest[stack_line_end + 1:stack_line_end + 1 + int(count)]
out["stack_complete"] = len(stack) == int(count)
out["end"] = rest[stack_line_end + 1 + int(count):].decode("ascii", "replace")
out["maps_lines"] = len(maps)

rip = out["registers"].get("rip", out.get("exception_address", 0))
for line in maps:
    fields = line.split(None, 5)
    start, end = (int(x, 16) for x in fields[0].split("-"))
    if start <= rip < end:
        out["rip_mapping"] = fields[5] if len(fields) > 5 else ""
        out["rip_perms"] = fields[1]
        out["rip_file_offset"] = rip - start + int(fields[2], 16)
        break
print(json.dumps(out))
