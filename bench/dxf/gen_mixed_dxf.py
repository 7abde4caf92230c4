#!/usr/bin/env python3
"""Writes large R2000 (AC1015) DXF drawings of mixed entities for the DXF benchmarks.

    python3 bench/dxf/gen_mixed_dxf.py OUTDIR [N ...]      (default N: 200000)

writes OUTDIR/mixed_<N>.dxf for each N. Plain Python, no DXF library: the text is
formatted directly, so a million entities take seconds. The output is the same for the
same N on every run (fixed seed), and a smaller file is a prefix of a larger one's
entities.

The file is laid out as a real R2000 writer lays it out: HEADER ($ACADVER, $HANDSEED,
$INSUNITS = metres, $EXTMIN/$EXTMAX), an empty CLASSES section, all nine symbol tables
(VPORT *Active; LTYPE ByBlock, ByLayer, Continuous and a dashed type; 40 LAYERs; STYLE
Standard; APPID ACAD; DIMSTYLE Standard; a BLOCK_RECORD per block), BLOCKS with
*Model_Space, *Paper_Space and four small symbol blocks, ENTITIES, and OBJECTS with the
root dictionary, ACAD_GROUP and ACAD_LAYOUT with the Model and Layout1 layouts. Every
object has a handle (5, or 105 for DIMSTYLE), an owner (330) and its subclass markers
(100).

Entity mix, per 20 entities: 8 LINE, 3 CIRCLE, 2 ARC, 2 LWPOLYLINE (5 to 9 vertices,
about a third of the segments with bulges, half of them closed), 2 TEXT (one in eight
centred, with an alignment point), 1 MTEXT (two paragraphs, one escaped character), 1
INSERT of one of the four blocks (a third of them scaled), 1 POINT. Entities lie within a 10 km square; every
fifth has an explicit colour and every tenth an explicit lineweight.
"""

import os
import random
import sys

SIZE = 10_000.0  # metres: the side of the square the drawing covers
SEED = 20_250

# Fixed handles of the tables, block records, blocks and objects. Symbol-table entries,
# block members and entities get handles counted up from the bases below.
H_ROOT_DICT, H_GROUP_DICT, H_LAYOUT_DICT = 0xC, 0xD, 0x1A
H_VPORT_T, H_LTYPE_T, H_LAYER_T, H_STYLE_T = 0x8, 0x5, 0x2, 0x3
H_VIEW_T, H_UCS_T, H_APPID_T, H_DIMSTYLE_T, H_BLOCK_RECORD_T = 0x6, 0x7, 0x9, 0xA, 0x1
H_MODEL_BR, H_PAPER_BR = 0x1F, 0x1B
H_MODEL_LAYOUT, H_PAPER_LAYOUT = 0x22, 0x1E
H_MODEL_BLOCK, H_MODEL_ENDBLK, H_PAPER_BLOCK, H_PAPER_ENDBLK = 0x20, 0x21, 0x1C, 0x1D
FIRST_TABLE_ENTRY = 0x30
FIRST_ENTITY = 0x400

LAYER_NAMES = [
    f"{discipline}-{part}"
    for discipline in ("A", "S", "M", "E", "C")
    for part in ("WALL", "DOOR", "GLAZ", "FURN", "ANNO", "DIMS", "GRID", "EQPM")
]  # 40 layers besides "0"

BLOCKS = ("DOOR_900", "WINDOW_1200", "TREE", "NORTH_ARROW")


def pairs(*items):
    """Formats (code, value) pairs as DXF text: each code right-aligned in three columns."""
    return "".join(f"{code:>3}\n{value}\n" for code, value in items)


def real(x):
    return f"{x:.6f}"


class Handles:
    def __init__(self, first):
        self.next = first

    def take(self):
        h = self.next
        self.next += 1
        return f"{h:X}"


def table(name, handle, entries, extra=()):
    head = pairs((0, "TABLE"), (2, name), (5, f"{handle:X}"), (330, "0"), (100, "AcDbSymbolTable"),
                 (70, len(entries)), *extra)
    return head + "".join(entries) + pairs((0, "ENDTAB"))


def entry(kind, handle, owner, subclass, *items, handle_code=5):
    return pairs((0, kind), (handle_code, handle), (330, f"{owner:X}"), (100, "AcDbSymbolTableRecord"),
                 (100, subclass), *items)


def block_members(name, handles, owner):
    """The few entities of one symbol block, in block coordinates around the base point."""
    common = lambda kind: pairs((0, kind), (5, handles.take()), (330, owner), (100, "AcDbEntity"), (8, "0"))
    line = lambda x1, y1, x2, y2: common("LINE") + pairs(
        (100, "AcDbLine"), (10, real(x1)), (20, real(y1)), (30, "0.0"), (11, real(x2)), (21, real(y2)), (31, "0.0"))
    circle = lambda x, y, r: common("CIRCLE") + pairs(
        (100, "AcDbCircle"), (10, real(x)), (20, real(y)), (30, "0.0"), (40, real(r)))
    arc = lambda x, y, r, a0, a1: common("ARC") + pairs(
        (100, "AcDbCircle"), (10, real(x)), (20, real(y)), (30, "0.0"), (40, real(r)),
        (100, "AcDbArc"), (50, real(a0)), (51, real(a1)))
    if name == "DOOR_900":
        return [line(0, 0, 0, 0.9), line(0, 0.9, 0.05, 0.9), arc(0, 0, 0.9, 0, 90)]
    if name == "WINDOW_1200":
        return [line(0, 0, 1.2, 0), line(0, 0.1, 1.2, 0.1), line(0, 0.2, 1.2, 0.2),
                line(0, 0, 0, 0.2), line(1.2, 0, 1.2, 0.2)]
    if name == "TREE":
        return [circle(0, 0, 2.5), circle(0, 0, 0.3), line(-0.5, 0, 0.5, 0), line(0, -0.5, 0, 0.5)]
    return [circle(0, 0, 1.0), line(0, -1.0, 0, 1.5), line(-0.3, 1.2, 0, 1.5), line(0.3, 1.2, 0, 1.5)]


def block(name, record, handles, members, flags=0, paper=False):
    begin = pairs((0, "BLOCK"), (5, handles[0]), (330, record), (100, "AcDbEntity"),
                  *([(67, 1)] if paper else []), (8, "0"), (100, "AcDbBlockBegin"), (2, name), (70, flags),
                  (10, "0.0"), (20, "0.0"), (30, "0.0"), (3, name), (1, ""))
    end = pairs((0, "ENDBLK"), (5, handles[1]), (330, record), (100, "AcDbEntity"),
                *([(67, 1)] if paper else []), (8, "0"), (100, "AcDbBlockEnd"))
    return begin + "".join(members) + end


def layout(handle, name, tab, record, model):
    return pairs(
        (0, "LAYOUT"), (5, f"{handle:X}"), (102, "{ACAD_REACTORS"), (330, f"{H_LAYOUT_DICT:X}"), (102, "}"),
        (330, f"{H_LAYOUT_DICT:X}"), (100, "AcDbPlotSettings"), (1, ""), (2, "none_device"), (4, ""), (6, ""),
        (40, "0.0"), (41, "0.0"), (42, "0.0"), (43, "0.0"), (44, "0.0"), (45, "0.0"), (46, "0.0"), (47, "0.0"),
        (48, "0.0"), (49, "0.0"), (140, "0.0"), (141, "0.0"), (142, "1.0"), (143, "1.0"),
        (70, 1712 if model else 688), (72, 1), (73, 0), (74, 0 if model else 5), (7, ""), (75, 0 if model else 16),
        (147, "1.0"), (148, "0.0"), (149, "0.0"),
        (100, "AcDbLayout"), (1, name), (70, 1), (71, tab),
        (10, "0.0"), (20, "0.0"), (11, "420.0"), (21, "297.0"), (12, "0.0"), (22, "0.0"), (32, "0.0"),
        (14, "0.0"), (24, "0.0"), (34, "0.0"), (15, "0.0"), (25, "0.0"), (35, "0.0"), (146, "0.0"),
        (13, "0.0"), (23, "0.0"), (33, "0.0"), (16, "1.0"), (26, "0.0"), (36, "0.0"),
        (17, "0.0"), (27, "1.0"), (37, "0.0"), (76, 0), (330, f"{record:X}"))


def entity_stream(n, rng, first_handle):
    """Yields (text, xmin, ymin, xmax, ymax) for n entities in the mix of the docstring."""
    owner = f"{H_MODEL_BR:X}"
    uniform, randint, choice = rng.uniform, rng.randint, rng.choice
    lineweights = (13, 18, 25, 35, 50, 70)
    handle = first_handle
    for i in range(n):
        slot = i % 20
        x, y = uniform(50.0, SIZE - 50.0), uniform(50.0, SIZE - 50.0)
        head = (f"  5\n{handle:X}\n330\n{owner}\n100\nAcDbEntity\n  8\n{choice(LAYER_NAMES)}\n"
                + (f" 62\n{randint(1, 255)}\n" if i % 5 == 0 else "")
                + (f"370\n{choice(lineweights)}\n" if i % 10 == 3 else ""))
        handle += 1
        if slot < 8:  # LINE
            x2, y2 = x + uniform(-40.0, 40.0), y + uniform(-40.0, 40.0)
            yield (f"  0\nLINE\n{head}100\nAcDbLine\n 10\n{x:.6f}\n 20\n{y:.6f}\n 30\n0.0\n"
                   f" 11\n{x2:.6f}\n 21\n{y2:.6f}\n 31\n0.0\n",
                   min(x, x2), min(y, y2), max(x, x2), max(y, y2))
        elif slot < 11:  # CIRCLE
            r = uniform(0.2, 25.0)
            yield (f"  0\nCIRCLE\n{head}100\nAcDbCircle\n 10\n{x:.6f}\n 20\n{y:.6f}\n 30\n0.0\n 40\n{r:.6f}\n",
                   x - r, y - r, x + r, y + r)
        elif slot < 13:  # ARC
            r = uniform(0.5, 30.0)
            a0 = uniform(0.0, 360.0)
            a1 = (a0 + uniform(10.0, 300.0)) % 360.0
            yield (f"  0\nARC\n{head}100\nAcDbCircle\n 10\n{x:.6f}\n 20\n{y:.6f}\n 30\n0.0\n 40\n{r:.6f}\n"
                   f"100\nAcDbArc\n 50\n{a0:.6f}\n 51\n{a1:.6f}\n",
                   x - r, y - r, x + r, y + r)
        elif slot < 15:  # LWPOLYLINE
            count = randint(5, 9)
            closed = i % 40 < 20
            parts = [f"  0\nLWPOLYLINE\n{head}100\nAcDbPolyline\n 90\n{count}\n 70\n{1 if closed else 0}\n 43\n0.0\n"]
            px, py = x, y
            lo_x = hi_x = px
            lo_y = hi_y = py
            for v in range(count):
                parts.append(f" 10\n{px:.6f}\n 20\n{py:.6f}\n")
                if rng.random() < 0.33:
                    parts.append(f" 42\n{uniform(-1.0, 1.0):.6f}\n")
                px += uniform(-8.0, 8.0)
                py += uniform(-8.0, 8.0)
                lo_x, hi_x, lo_y, hi_y = min(lo_x, px), max(hi_x, px), min(lo_y, py), max(hi_y, py)
            pad = 8.0  # a bulge of at most 1 stays within half a segment of its chord
            yield "".join(parts), lo_x - pad, lo_y - pad, hi_x + pad, hi_y + pad
        elif slot < 17:  # TEXT
            h = uniform(0.18, 3.5)
            words = f"ROOM {i // 20}" if slot == 15 else f"LEVEL {randint(-2, 12)} +{uniform(0, 60):.2f}"
            centred = i % 80 == 15
            text = (f"  0\nTEXT\n{head}100\nAcDbText\n 10\n{x:.6f}\n 20\n{y:.6f}\n 30\n0.0\n 40\n{h:.6f}\n"
                    f"  1\n{words}\n 50\n{uniform(0, 90) if i % 3 == 0 else 0.0:.6f}\n  7\nStandard\n")
            if centred:
                text += f" 72\n1\n 11\n{x:.6f}\n 21\n{y:.6f}\n 31\n0.0\n"
            text += "100\nAcDbText\n"
            width = len(words) * h * 1.2
            yield text, x - width, y - width, x + width, y + width
        elif slot == 17:  # MTEXT
            h = uniform(0.25, 2.5)
            w = uniform(5.0, 30.0)
            yield (f"  0\nMTEXT\n{head}100\nAcDbMText\n 10\n{x:.6f}\n 20\n{y:.6f}\n 30\n0.0\n 40\n{h:.6f}\n"
                   f" 41\n{w:.6f}\n 71\n{randint(1, 9)}\n 72\n5\n"
                   f"  1\nOffice {i // 20}\\PArea {uniform(8, 120):.1f} m\\U+00B2\n  7\nStandard\n",
                   x - w, y - w, x + w, y + w)
        elif slot == 18:  # INSERT
            name = BLOCKS[(i // 20) % len(BLOCKS)]
            s = 1.0 if i % 60 < 40 else uniform(0.5, 2.0)
            yield (f"  0\nINSERT\n{head}100\nAcDbBlockReference\n  2\n{name}\n 10\n{x:.6f}\n 20\n{y:.6f}\n"
                   f" 30\n0.0\n 41\n{s:.6f}\n 42\n{s:.6f}\n 43\n{s:.6f}\n 50\n{uniform(0, 360):.6f}\n",
                   x - 3 * s, y - 3 * s, x + 3 * s, y + 3 * s)
        else:  # POINT
            yield f"  0\nPOINT\n{head}100\nAcDbPoint\n 10\n{x:.6f}\n 20\n{y:.6f}\n 30\n0.0\n", x, y, x, y


def drawing(n):
    """The whole DXF text of an n-entity drawing."""
    rng = random.Random(SEED)
    entries = Handles(FIRST_TABLE_ENTRY)

    vport = entry("VPORT", entries.take(), H_VPORT_T, "AcDbViewportTableRecord",
                  (2, "*Active"), (70, 0), (10, "0.0"), (20, "0.0"), (11, "1.0"), (21, "1.0"),
                  (12, real(SIZE / 2)), (22, real(SIZE / 2)), (13, "0.0"), (23, "0.0"), (14, "10.0"), (24, "10.0"),
                  (15, "10.0"), (25, "10.0"), (16, "0.0"), (26, "0.0"), (36, "1.0"), (17, "0.0"), (27, "0.0"),
                  (37, "0.0"), (40, real(SIZE * 1.1)), (41, "1.6"), (42, "50.0"), (43, "0.0"), (44, "0.0"),
                  (50, "0.0"), (51, "0.0"), (71, 0), (72, 1000), (73, 1), (74, 3), (75, 0), (76, 0), (77, 0), (78, 0))
    ltype = lambda name, text, dashes: entry(
        "LTYPE", entries.take(), H_LTYPE_T, "AcDbLinetypeTableRecord", (2, name), (70, 0), (3, text), (72, 65),
        (73, len(dashes)), (40, real(sum(abs(d) for d in dashes))),
        *[item for d in dashes for item in ((49, real(d)), (74, 0))])
    ltypes = [ltype("ByBlock", "", []), ltype("ByLayer", "", []),
              ltype("Continuous", "Solid line", []),
              ltype("DASHED", "Dashed __ __ __ __", [0.5, -0.25])]
    layer = lambda name, color, lt: entry(
        "LAYER", entries.take(), H_LAYER_T, "AcDbLayerTableRecord", (2, name), (70, 0), (62, color), (6, lt),
        (370, -3))
    layers = [layer("0", 7, "Continuous")] + [
        layer(name, 1 + (k * 37) % 254, "DASHED" if name.endswith(("GRID", "DIMS")) else "Continuous")
        for k, name in enumerate(LAYER_NAMES)]
    style = entry("STYLE", entries.take(), H_STYLE_T, "AcDbTextStyleTableRecord", (2, "Standard"), (70, 0),
                  (40, "0.0"), (41, "1.0"), (50, "0.0"), (71, 0), (42, "2.5"), (3, "txt"), (4, ""))
    appid = entry("APPID", entries.take(), H_APPID_T, "AcDbRegAppTableRecord", (2, "ACAD"), (70, 0))
    dimstyle = entry("DIMSTYLE", entries.take(), H_DIMSTYLE_T, "AcDbDimStyleTableRecord", (2, "Standard"),
                     (70, 0), (40, "1.0"), (41, "2.5"), (42, "0.625"), (43, "3.75"), (44, "1.25"), (140, "2.5"),
                     (141, "2.5"), (147, "0.625"), handle_code=105)

    block_handles = {name: (entries.take(), entries.take(), entries.take()) for name in BLOCKS}  # record, begin, end
    records = [entry("BLOCK_RECORD", f"{H_MODEL_BR:X}", H_BLOCK_RECORD_T, "AcDbBlockTableRecord",
                     (2, "*Model_Space"), (340, f"{H_MODEL_LAYOUT:X}")),
               entry("BLOCK_RECORD", f"{H_PAPER_BR:X}", H_BLOCK_RECORD_T, "AcDbBlockTableRecord",
                     (2, "*Paper_Space"), (340, f"{H_PAPER_LAYOUT:X}"))]
    records += [entry("BLOCK_RECORD", block_handles[name][0], H_BLOCK_RECORD_T, "AcDbBlockTableRecord",
                      (2, name), (340, "0")) for name in BLOCKS]

    blocks = [block("*Model_Space", f"{H_MODEL_BR:X}", (f"{H_MODEL_BLOCK:X}", f"{H_MODEL_ENDBLK:X}"), []),
              block("*Paper_Space", f"{H_PAPER_BR:X}", (f"{H_PAPER_BLOCK:X}", f"{H_PAPER_ENDBLK:X}"), [],
                    paper=True)]
    for name in BLOCKS:
        record, begin, end = block_handles[name]
        blocks.append(block(name, record, (begin, end), block_members(name, entries, record)))
    assert entries.next <= FIRST_ENTITY, "table entries and block members overflow their handle range"

    body = []
    lo_x = lo_y = float("inf")
    hi_x = hi_y = float("-inf")
    for text, x0, y0, x1, y1 in entity_stream(n, rng, FIRST_ENTITY):
        body.append(text)
        if x0 < lo_x: lo_x = x0
        if y0 < lo_y: lo_y = y0
        if x1 > hi_x: hi_x = x1
        if y1 > hi_y: hi_y = y1
    if n == 0:
        lo_x = lo_y = hi_x = hi_y = 0.0

    header = pairs(
        (0, "SECTION"), (2, "HEADER"),
        (9, "$ACADVER"), (1, "AC1015"), (9, "$DWGCODEPAGE"), (3, "ANSI_1252"),
        (9, "$INSBASE"), (10, "0.0"), (20, "0.0"), (30, "0.0"),
        (9, "$EXTMIN"), (10, real(lo_x)), (20, real(lo_y)), (30, "0.0"),
        (9, "$EXTMAX"), (10, real(hi_x)), (20, real(hi_y)), (30, "0.0"),
        (9, "$LIMMIN"), (10, "0.0"), (20, "0.0"), (9, "$LIMMAX"), (10, real(SIZE)), (20, real(SIZE)),
        (9, "$LTSCALE"), (40, "1.0"), (9, "$CLAYER"), (8, "0"), (9, "$CELTYPE"), (6, "ByLayer"),
        (9, "$TEXTSTYLE"), (7, "Standard"), (9, "$DIMSTYLE"), (2, "Standard"),
        (9, "$HANDSEED"), (5, f"{FIRST_ENTITY + n:X}"),
        (9, "$MEASUREMENT"), (70, 1), (9, "$INSUNITS"), (70, 6),
        (0, "ENDSEC"),
        (0, "SECTION"), (2, "CLASSES"), (0, "ENDSEC"))
    tables = (pairs((0, "SECTION"), (2, "TABLES"))
              + table("VPORT", H_VPORT_T, [vport])
              + table("LTYPE", H_LTYPE_T, ltypes)
              + table("LAYER", H_LAYER_T, layers)
              + table("STYLE", H_STYLE_T, [style])
              + table("VIEW", H_VIEW_T, [])
              + table("UCS", H_UCS_T, [])
              + table("APPID", H_APPID_T, [appid])
              + table("DIMSTYLE", H_DIMSTYLE_T, [dimstyle], extra=[(100, "AcDbDimStyleTable"), (71, 0)])
              + table("BLOCK_RECORD", H_BLOCK_RECORD_T, records)
              + pairs((0, "ENDSEC")))
    objects = (pairs((0, "SECTION"), (2, "OBJECTS"),
                     (0, "DICTIONARY"), (5, f"{H_ROOT_DICT:X}"), (330, "0"), (100, "AcDbDictionary"), (281, 1),
                     (3, "ACAD_GROUP"), (350, f"{H_GROUP_DICT:X}"), (3, "ACAD_LAYOUT"), (350, f"{H_LAYOUT_DICT:X}"),
                     (0, "DICTIONARY"), (5, f"{H_GROUP_DICT:X}"), (102, "{ACAD_REACTORS"),
                     (330, f"{H_ROOT_DICT:X}"), (102, "}"), (330, f"{H_ROOT_DICT:X}"), (100, "AcDbDictionary"),
                     (281, 1),
                     (0, "DICTIONARY"), (5, f"{H_LAYOUT_DICT:X}"), (102, "{ACAD_REACTORS"),
                     (330, f"{H_ROOT_DICT:X}"), (102, "}"), (330, f"{H_ROOT_DICT:X}"), (100, "AcDbDictionary"),
                     (281, 1), (3, "Layout1"), (350, f"{H_PAPER_LAYOUT:X}"), (3, "Model"),
                     (350, f"{H_MODEL_LAYOUT:X}"))
               + layout(H_PAPER_LAYOUT, "Layout1", 1, H_PAPER_BR, model=False)
               + layout(H_MODEL_LAYOUT, "Model", 0, H_MODEL_BR, model=True)
               + pairs((0, "ENDSEC")))
    return [header, tables,
            pairs((0, "SECTION"), (2, "BLOCKS")), *blocks, pairs((0, "ENDSEC")),
            pairs((0, "SECTION"), (2, "ENTITIES")), *body, pairs((0, "ENDSEC")),
            objects, pairs((0, "EOF"))]


def main(argv):
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    out_dir = argv[1]
    counts = [int(arg) for arg in argv[2:]] or [200_000]
    os.makedirs(out_dir, exist_ok=True)
    for n in counts:
        if n < 0:
            print(f"entity count must not be negative: {n}", file=sys.stderr)
            return 2
        path = os.path.join(out_dir, f"mixed_{n}.dxf")
        tmp = path + ".part"
        with open(tmp, "w", encoding="ascii", newline="\n") as out:
            out.writelines(drawing(n))
        os.replace(tmp, path)
        print(f"{path}: {n} entities, {os.path.getsize(path) / 1e6:.1f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
