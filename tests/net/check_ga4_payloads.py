#!/usr/bin/env python3
"""Checks the bodies a test collector recorded against the kept payload
schema and the limits a schema cannot state: timestamp_micros written as an
integer literal and within 72 hours of now, body under 130000 bytes.
Usage: check_ga4_payloads.py SCHEMA COLLECTOR_LOG. Prints "OK <n>" or one
line per fault and exits 1."""

import json
import re
import sys
import time

import jsonschema


def main():
    schema_path, log_path = sys.argv[1], sys.argv[2]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    faults = []
    count = 0
    now_micros = int(time.time() * 1_000_000)
    with open(log_path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip():
                continue
            count += 1
            raw = json.loads(line)["body"]
            if len(raw.encode("utf-8")) >= 130000:
                faults.append("request %d: body of %d bytes" % (number, len(raw)))
            try:
                payload = json.loads(raw)
            except ValueError as error:
                faults.append("request %d: not JSON: %s" % (number, error))
                continue
            for error in validator.iter_errors(payload):
                faults.append("request %d: %s at %s" % (number, error.message, list(error.path)))
            match = re.search(r'"timestamp_micros":(-?[0-9]+)(?=[,}])', raw)
            if not match:
                faults.append("request %d: timestamp_micros is not an integer literal" % number)
            elif abs(now_micros - int(match.group(1))) > 72 * 3600 * 1_000_000:
                faults.append("request %d: timestamp_micros not within 72 h" % number)
    if faults:
        print("\n".join(faults))
        return 1
    print("OK %d" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
