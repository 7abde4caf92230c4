#!/usr/bin/python3
"""Checks that the texts of a drawing ezdxf makes keep what other programs
read in them through this program's read and save: each MTEXT's whole text
(short, one chunk, five chunks, Russian beyond 250 characters), its
rotation, whether given as a direction vector or an angle, and no flow
direction or line spacing style it did not have; each TEXT's
alignments and both of its points at every horizontal alignment (left,
centre, right, aligned, middle, fit) and vertical one; and the saved file
passes ezdxf's audit.

    ezdxf_text_records.py RESAVE_PROGRAM WORK_FOLDER

RESAVE_PROGRAM is dxf_resave (it loads every file of a folder and saves
it into another). Exit status: 0 when the saved file keeps everything, 1
when it does not (each difference printed), 77 when ezdxf is not installed.
"""
import math
import os
import re
import subprocess
import sys

try:
    import ezdxf
except ImportError:
    print("ezdxf not installed (Debian: python3-ezdxf); skipped")
    sys.exit(77)

ESCAPE = re.compile(r"\\[Uu]\+([0-9A-Fa-f]{4})")


def unescaped(text):
    """The text with its "\\U+XXXX" escapes read, which ezdxf keeps as written."""
    return ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text)


def words(count):
    text = " ".join(f"word{i}" for i in range(count))
    return text[:count]


MTEXTS = (
    ("", None, 0),
    ("short note", None, 30),
    (words(300), (0, 1, 0), None),
    (words(1250) + "\\Pand a second paragraph", (-1, -1, 0), None),
    ("Примечание: " + "размеры в миллиметрах, " * 15, None, 225),
)

# (halign, valign) of each TEXT: every horizontal alignment, and vertical ones.
ALIGNMENTS = ((0, 0), (1, 0), (2, 0), (3, 0), (4, 0), (5, 0), (0, 1), (1, 2), (2, 3))


def make(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for i, (text, direction, rotation) in enumerate(MTEXTS):
        attribs = {"insert": (0, -100 * i), "char_height": 2.5, "width": 120}
        if direction is not None:
            attribs["text_direction"] = direction
        if rotation is not None:
            attribs["rotation"] = rotation
        msp.add_mtext(text, dxfattribs=attribs)
    for i, (h, v) in enumerate(ALIGNMENTS):
        attribs = {"insert": (300, 20 * i), "align_point": (340, 20 * i + 17.3205), "height": 2.0,
                   "halign": h, "valign": v, "rotation": 30.0}
        msp.add_text(f"FC-Scale {h}/{v}", dxfattribs=attribs)
    doc.saveas(path)


def near(a, b):
    return all(abs(x - y) < 1e-9 for x, y in zip(a, b))


def differences(original, saved):
    errors = []
    before = list(original.modelspace())
    after = list(saved.modelspace())
    if [e.dxftype() for e in before] != [e.dxftype() for e in after]:
        return [f"entities {[e.dxftype() for e in before]} saved as {[e.dxftype() for e in after]}"]
    for a, b in zip(before, after):
        if a.dxftype() == "MTEXT":
            if unescaped(a.text) != unescaped(b.text):
                errors.append(f"MTEXT of {len(a.text)} characters saved as {len(b.text)}: {b.text[:40]!r}...")
            turn = (a.get_rotation() - b.get_rotation()) % 360
            if min(turn, 360 - turn) > 1e-9:
                errors.append(f"MTEXT {a.text[:20]!r}: rotation {a.get_rotation()} saved as {b.get_rotation()}")
            if not near(a.dxf.insert, b.dxf.insert):
                errors.append(f"MTEXT {a.text[:20]!r}: insert {a.dxf.insert} saved as {b.dxf.insert}")
            # 72 and 73 are an MTEXT's flow direction and line spacing style.
            if b.dxf.get("line_spacing_style", 1) not in (1, 2) or b.dxf.get("flow_direction", 1) not in (1, 3, 5):
                errors.append(f"MTEXT {a.text[:20]!r}: flow {b.dxf.get('flow_direction')}, spacing {b.dxf.get('line_spacing_style')}")
        else:
            h, v = a.dxf.get("halign", 0), a.dxf.get("valign", 0)
            where = f"TEXT {a.dxf.text!r}"
            if (h, v) != (b.dxf.get("halign", 0), b.dxf.get("valign", 0)):
                errors.append(f"{where}: alignments saved as {b.dxf.get('halign', 0)}/{b.dxf.get('valign', 0)}")
            if not near(a.dxf.insert, b.dxf.insert):
                errors.append(f"{where}: first point {a.dxf.insert} saved as {b.dxf.insert}")
            if (h, v) != (0, 0) and not near(a.dxf.align_point, b.dxf.get("align_point", (math.nan,) * 3)):
                errors.append(f"{where}: second point {a.dxf.align_point} saved as {b.dxf.get('align_point')}")
    return errors


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    program, work = argv[1], argv[2]
    source, out = os.path.join(work, "source"), os.path.join(work, "saved")
    os.makedirs(source, exist_ok=True)
    make(os.path.join(source, "texts.dxf"))
    subprocess.run([program, source, out], check=True, stdout=subprocess.DEVNULL)
    original = ezdxf.readfile(os.path.join(source, "texts.dxf"))
    saved = ezdxf.readfile(os.path.join(out, "texts.dxf"))
    errors = differences(original, saved)
    audit = saved.audit()
    errors += [f"audit: {e.message}" for e in audit.errors]
    for error in errors:
        print(error)
    if not errors:
        print(f"{len(list(saved.modelspace()))} texts keep their text, rotation and points")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
