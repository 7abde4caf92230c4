#!/usr/bin/python3
"""Checks that a drawing ezdxf makes with the standard linetypes keeps them
through this program's read and save: ezdxf reads the saved file with every
entity's linetype, linetype scale and visibility as in the original, the
linetype records the entities name with their dash lengths, a layer's
linetype, and a multiple insert with its column and row counts and
spacings; and the saved file passes ezdxf's audit.

    ezdxf_linetypes.py RESAVE_PROGRAM WORK_FOLDER

RESAVE_PROGRAM is dxf_resave (it loads every file of a folder and saves
it into another). Exit status: 0 when the saved file keeps everything, 1
when it does not (each difference printed), 77 when ezdxf is not installed.
"""
import os
import subprocess
import sys

try:
    import ezdxf
except ImportError:
    print("ezdxf not installed (Debian: python3-ezdxf); skipped")
    sys.exit(77)

# Linetype of each line, in two cases where the names allow; "BYLAYER" lines
# sit on the layer AXIS, whose linetype is CENTER.
LINES = (
    ("CENTER", 1.0, False), ("hidden", 1.0, False), ("DASHED", 2.5, False), ("Phantom", 1.0, False),
    ("DASHDOT", 1.0, False), ("DOT", 0.5, False), ("CENTER2", 1.0, False), ("DASHED2", 1.0, True),
    ("ACAD_ISO02W100", 1.0, False), ("BYLAYER", 1.0, False), ("Continuous", 1.0, True), ("ByBlock", 3.0, False),
)


def make(path):
    doc = ezdxf.new("R2000", setup=True)
    doc.linetypes.add("HIDDEN", pattern=[0.375, 0.25, -0.125], description="Hidden __ __ __")
    doc.linetypes.add("ACAD_ISO02W100", pattern=[15.0, 12.0, -3.0], description="ISO dash __ __ __")
    doc.layers.add("AXIS", linetype="CENTER")
    msp = doc.modelspace()
    for i, (linetype, scale, invisible) in enumerate(LINES):
        attribs = {"linetype": linetype, "ltscale": scale, "layer": "AXIS" if linetype == "BYLAYER" else "0"}
        line = msp.add_line((0, 10 * i), (100, 10 * i), dxfattribs=attribs)
        if invisible:
            line.dxf.invisible = 1
    block = doc.blocks.new("TICK")
    block.add_line((0, 0), (1, 0), dxfattribs={"linetype": "BYBLOCK"})
    array = msp.add_blockref("TICK", (200, 0), dxfattribs={"linetype": "HIDDEN"})
    array.dxf.column_count, array.dxf.row_count = 3, 2
    array.dxf.column_spacing, array.dxf.row_spacing = 10.0, 5.0
    doc.saveas(path)


def pattern(doc, name):
    if not doc.linetypes.has_entry(name):
        return None
    lt = doc.linetypes.get(name)
    return [round(float(tag.value), 9) for tag in lt.pattern_tags.tags if tag.code in (40, 49)]


def differences(original, saved):
    errors = []
    before = list(original.modelspace())
    after = list(saved.modelspace())
    if [e.dxftype() for e in before] != [e.dxftype() for e in after]:
        return [f"entities {[e.dxftype() for e in before]} saved as {[e.dxftype() for e in after]}"]
    for a, b in zip(before, after):
        for name in ("linetype", "ltscale", "invisible", "layer"):
            if a.dxf.get(name) != b.dxf.get(name) and not (name == "ltscale" and abs(a.dxf.get(name, 1) - b.dxf.get(name, 1)) < 1e-12):
                errors.append(f"{a.dxftype()} {a.dxf.handle}: {name} {a.dxf.get(name)!r} saved as {b.dxf.get(name)!r}")
        if a.dxftype() == "INSERT":
            for name in ("column_count", "row_count", "column_spacing", "row_spacing"):
                if a.dxf.get(name) != b.dxf.get(name):
                    errors.append(f"INSERT: {name} {a.dxf.get(name)!r} saved as {b.dxf.get(name)!r}")
    for linetype in {e.dxf.linetype for e in before if e.dxf.hasattr("linetype")} | {"CENTER"}:
        if linetype.upper() in ("BYLAYER", "BYBLOCK", "CONTINUOUS"):
            continue
        if not saved.linetypes.has_entry(linetype):
            errors.append(f"linetype {linetype} has no record in the saved file")
        elif pattern(original, linetype) != pattern(saved, linetype):
            errors.append(f"linetype {linetype}: pattern {pattern(original, linetype)} saved as {pattern(saved, linetype)}")
    if saved.layers.get("AXIS").dxf.linetype != "CENTER":
        errors.append(f"layer AXIS: linetype {saved.layers.get('AXIS').dxf.linetype}")
    block = [e.dxf.get("linetype") for e in saved.blocks.get("TICK")]
    if block != ["BYBLOCK"]:
        errors.append(f"block TICK holds lines of linetypes {block}")
    return errors


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    program, work = argv[1], argv[2]
    source, out = os.path.join(work, "source"), os.path.join(work, "saved")
    os.makedirs(source, exist_ok=True)
    make(os.path.join(source, "linetypes.dxf"))
    subprocess.run([program, source, out], check=True, stdout=subprocess.DEVNULL)
    original = ezdxf.readfile(os.path.join(source, "linetypes.dxf"))
    saved = ezdxf.readfile(os.path.join(out, "linetypes.dxf"))
    errors = differences(original, saved)
    audit = saved.audit()
    errors += [f"audit: {e.message}" for e in audit.errors]
    for error in errors:
        print(error)
    if not errors:
        print(f"{len(list(saved.modelspace()))} entities keep their linetypes, scales and visibility")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
