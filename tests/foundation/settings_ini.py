#!/usr/bin/env python3
"""Reads and writes INI files the way another program would (configparser).

  settings_ini.py dump FILE               print {section: {key: value}} as JSON
  settings_ini.py write FILE JSON         write the sections of the JSON object
  settings_ini.py add FILE SECTION KEY VALUE
"""
import configparser
import json
import sys


def parser():
    p = configparser.ConfigParser(interpolation=None)
    p.optionxform = str
    return p


def main(argv):
    command, path = argv[1], argv[2]
    p = parser()
    if command == "dump":
        with open(path, encoding="utf-8") as f:
            p.read_file(f)
        print(json.dumps({s: dict(p[s]) for s in p.sections()}, ensure_ascii=False, sort_keys=True))
    elif command == "write":
        p.read_dict(json.loads(argv[3]))
        with open(path, "w", encoding="utf-8") as f:
            p.write(f)
    elif command == "add":
        with open(path, encoding="utf-8") as f:
            p.read_file(f)
        if not p.has_section(argv[3]):
            p.add_section(argv[3])
        p[argv[3]][argv[4]] = argv[5]
        with open(path, "w", encoding="utf-8") as f:
            p.write(f)
    else:
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
