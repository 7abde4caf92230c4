#!/usr/bin/python3
"""Reads every DXF file in a folder with ezdxf (readfile, then audit) and
reports what ezdxf refuses or has to repair.

    ezdxf_interop.py FOLDER [--report FILE]

Some of what our files hold is not what ezdxf expects of a file that says it
is AC1027: a MATERIAL table whose one-byte values sit under codes 10, 11 and
12 (taken for coordinates), a MLSTYLE table (ezdxf knows no such table),
two LAYOUT tables whose records carry
non-handles under code 5, a named-object dictionary with handle 0, and the
dimension-style name under code 105 (ezdxf's handle code there). Each file is
read as saved; when ezdxf refuses it, it is read again with those parts
lifted out one by one, so the report also says what ezdxf would refuse next.

The report is a measurement: the exit status is 0 whatever ezdxf concludes,
2 on wrong use, and 77 when ezdxf is not installed or the folder holds no
DXF file (the test is then skipped).
"""
import collections
import io
import os
import re
import sys

try:
    import ezdxf
    from ezdxf.audit import AuditError
except ImportError:
    print("ezdxf not installed (Debian: python3-ezdxf); skipped")
    sys.exit(77)

# Parts of our files that ezdxf is known to refuse, lifted out in this order.
LIFTS = [
    ("the MATERIAL table", re.compile(r"  0\nTABLE\n  2\nMATERIAL\n.*?  0\nENDTAB\n", re.S)),
    ("the MLSTYLE table", re.compile(r"  0\nTABLE\n  2\nMLSTYLE\n.*?  0\nENDTAB\n", re.S)),
    ("the LAYOUT tables", re.compile(r"  0\nTABLE\n  2\nLAYOUT\n.*?  0\nENDTAB\n", re.S)),
    ("the dictionary with handle 0", re.compile(r"  0\nDICTIONARY\n  5\n0\n(?:  3\n[^\n]*\n350\n[^\n]*\n)*")),
    ("the 105 names of dimension styles", re.compile(r"(?<=  0\nDIMSTYLE\n)105\n[^\n]*\n")),
]

NEAR_LINE = re.compile(r" near line: \d+|(?<=for entity) \w+")


def read(text):
    """(None, auditor) when ezdxf reads the text, else (reason, None)."""
    try:
        doc = ezdxf.read(io.StringIO(text))
    except Exception as error:  # ezdxf also fails with IndexError, KeyError... on input it does not expect
        message = NEAR_LINE.sub("", str(error))
        return f"{type(error).__name__}: {message}", None
    return None, doc.audit()


def check(text):
    """The refusal reasons met while lifting known parts out (empty when the
    file reads as saved) and the auditor of the first text ezdxf read."""
    reasons = []
    for lifted, pattern in [(None, None)] + LIFTS:
        if pattern is not None:
            text = pattern.sub("", text)
        reason, auditor = read(text)
        if not reason:
            return reasons, auditor
        reasons.append((lifted, reason))
    return reasons, None


def main():
    args = sys.argv[1:]
    report_path = None
    if "--report" in args:
        at = args.index("--report")
        report_path = args[at + 1] if at + 1 < len(args) else None
        del args[at:at + 2]
    if len(args) != 1 or not os.path.isdir(args[0]):
        print(__doc__)
        return 2
    folder = args[0]
    names = sorted(n for n in os.listdir(folder) if n.lower().endswith(".dxf"))
    if not names:
        print(f"no saved files in {folder}; skipped")
        return 77
    as_saved = collections.Counter()   # first refusal reason -> files
    last = collections.Counter()       # reason still given after every lift -> files
    audit = collections.Counter()      # audit error or fix code -> count
    example = {}
    read_as_saved = read_after_lifts = 0
    for name in names:
        with open(os.path.join(folder, name), encoding="utf-8", newline="") as f:
            reasons, auditor = check(f.read())
        if not reasons:
            read_as_saved += 1
        elif auditor:
            read_after_lifts += 1
        if reasons:
            as_saved[reasons[0][1]] += 1
            example.setdefault(reasons[0][1], name)
        if reasons and not auditor:
            last[reasons[-1][1]] += 1
            example.setdefault(reasons[-1][1], name)
        for kind, entries in (("error", auditor.errors if auditor else []), ("fix", auditor.fixes if auditor else [])):
            for entry in entries:
                key = f"audit {kind} {AuditError(entry.code).name}"
                audit[key] += 1
                example.setdefault(key, f"{name}: {entry.message}")

    lines = [f"ezdxf {ezdxf.__version__}: {len(names)} files saved by us; {read_as_saved} read as saved, "
             f"{read_after_lifts} read once {', '.join(name for name, _ in LIFTS)} were lifted out, "
             f"{len(names) - read_as_saved - read_after_lifts} refused even then"]
    lines.append("Refused as saved:")
    lines += [f"  {count} x {reason} (e.g. {example[reason]})" for reason, count in as_saved.most_common()]
    lines.append("Refused with the known parts lifted out:")
    lines += [f"  {count} x {reason} (e.g. {example[reason]})" for reason, count in last.most_common()]
    lines.append("Audit of the files read:")
    lines += [f"  {count} x {key} (e.g. {example[key]})" for key, count in audit.most_common()]
    text = "\n".join(lines)
    print(text)
    if report_path:
        with open(report_path, "w", encoding="utf-8") as out:
            out.write(text + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
