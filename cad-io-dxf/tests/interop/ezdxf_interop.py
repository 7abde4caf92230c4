#!/usr/bin/python3
"""Checks that ezdxf takes every DXF file in a folder whole: readfile, then
audit, with no error; that each entity keeps in ezdxf the layout and the
true colour its record gives (67 and 410, 420); that each named group
keeps its members, description and selectable flag; that each clipped
block reference leads to its clip record; that the names and texts of
the drawing dxf_resave makes in Unicode read back as their characters; and
that its drawing of dimensions keeps every DIMENSION through the audit,
each with its geometry block showing the value the page shows and
measured by ezdxf as that value; and that its drawing for exchange has
hatch boundary paths and pattern lines as the standard gives them and the
page draws them, a Standard style in a font with Chinese glyphs, metric
units in its header and each true colour beside its nearest index; and
that each saved file holds as many LEADER and DIMENSION records as ezdxf
finds in its original, and its multileaders with the same lines, landings
and text.

    ezdxf_interop.py FOLDER [--originals SOURCE_FOLDER] [--report FILE]

Layer names that are not plain ASCII and that ezdxf calls invalid are
passed over where the drawing holds them so: with --originals (the folder
dxf_resave saved from, each saved file's original found by dxf_resave's
naming, "/" turned into "__"), only the names ezdxf also calls invalid in
the original, so that a save gains no error its original does not have;
none in the drawings dxf_resave makes; all of them where the original is
not given or ezdxf refuses it for another reason.

With --originals, ezdxf must also count as many entities of each kind this
program keeps as its records were read (every kind it does not read into
entities of its own) in the saved file as in the original, and its audit
must repair nothing in the saved file that it leaves alone in the
original, but for the repairs KNOWN_NEW_REPAIRS names.

Exit status: 0 when every file passes, 1 when one does not (the report says
which and why), 2 on wrong use, 77 when ezdxf is not installed or the folder
holds no DXF file (the test is then skipped). Other repairs of ezdxf's audit
are reported, not failed: it repairs what it would write differently, which
is not a refusal of the file.
"""
import collections
import math
import os
import re
import sys

try:
    import ezdxf
    from ezdxf.audit import AuditError
except ImportError:
    print("ezdxf not installed (Debian: python3-ezdxf); skipped")
    sys.exit(77)


def section_records(path, sections):
    """(section, type, pairs) for each record of the named sections, pairs as
    a list of (code, value) in file order."""
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\n")
    section = None
    current = None
    for i in range(0, len(lines) - 1, 2):
        code, value = int(lines[i]), lines[i + 1]
        if code == 0:
            if current is not None:
                yield current
            current = None
            if value == "SECTION":
                section = "?"
            elif value == "ENDSEC":
                section = None
            elif section in sections:
                current = (section, value, [])
        elif code == 2 and section == "?":
            section = value
        elif current is not None:
            current[2].append((code, value))


def records(path):
    """(section, block name, type, pairs) for each record of the ENTITIES
    and BLOCKS sections, pairs as a dict of first occurrences."""
    block = None
    for section, dxftype, pairs in section_records(path, ("ENTITIES", "BLOCKS")):
        first = {}
        for code, value in pairs:
            first.setdefault(code, value)
        if dxftype == "BLOCK" and 2 in first:
            block = first[2]
        yield section, block, dxftype, first


def plain(name):
    """True for a name in printable ASCII without the characters DXF names
    must not hold."""
    return all(" " <= c <= "~" and c not in '<>/\\":;?*|=`' for c in name)


def is_kept_layer_name(error):
    """ezdxf gives each block reference and polyline a SEQEND of its own on
    the owner's layer while it reads, and refuses the file when that layer
    name is not plain: the same names its audit calls invalid."""
    match = KEPT_LAYER_REFUSAL.match(str(error))
    return isinstance(error, ezdxf.DXFValueError) and match is not None and not plain(match.group(1))


KEPT_LAYER_REFUSAL = re.compile(r'Invalid value (.*) for attribute "layer" in entity SEQEND')


ESCAPE = re.compile(r"\\[Uu]\+([0-9A-Fa-f]{4})")


def unescaped(name):
    """The name with its "\\U+XXXX" escapes read as this program's reader reads
    them, for comparing a name in an original with the name saved from it."""
    return ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), name)


def flat_name(relative):
    """The name dxf_resave saves a file under: its path with "/" turned into "__"."""
    return relative.replace(os.sep, "/").replace("/", "__")


def originals_by_saved_name(folder):
    found = {}
    for root, _, files in os.walk(folder):
        for name in files:
            if name.lower().endswith(".dxf"):
                path = os.path.join(root, name)
                found[flat_name(os.path.relpath(path, folder))] = path
    return found


class Original:
    """What ezdxf makes of an original drawing: the layer names its audit
    calls invalid, read as this program's reader reads them; the entities
    of each kind in its layouts and blocks before the audit; and what the
    audit repairs; its leader and dimension counts and its multileaders as
    drawn (None where ezdxf cannot take them apart)."""

    def __init__(self, invalid_names, counts=None, repairs=frozenset(), annotations=None, multileaders=None):
        self.invalid_names = invalid_names
        self.counts = counts
        self.repairs = repairs
        self.annotations = annotations
        self.multileaders = multileaders


def original_of(path):
    """The Original of a file, or None when ezdxf refuses the file or fails
    on it for another reason."""
    try:
        doc = ezdxf.readfile(path)
        counts = entity_counts(doc)
        annotations = annotation_counts(doc)
        try:
            multileaders = multileader_pictures(doc)
        except Exception:  # a multileader ezdxf cannot take apart
            multileaders = None
        auditor = doc.audit()
    except Exception as error:  # see main: ezdxf fails in many ways on input it does not expect
        if is_kept_layer_name(error):
            return Original({unescaped(KEPT_LAYER_REFUSAL.match(str(error)).group(1))})
        return None
    names = {unescaped(entry.data) for entry in auditor.errors
             if entry.code == AuditError.INVALID_LAYER_NAME and isinstance(entry.data, str)}
    return Original(names, counts, frozenset(AuditError(entry.code).name for entry in auditor.fixes),
                    annotations, multileaders)


def entity_counts(doc):
    """The entities of each kind in the layouts and blocks of a drawing, but
    for the geometry blocks of dimensions (*D...), which a save writes
    afresh from the dimensions."""
    counts = collections.Counter()
    for block in doc.blocks:
        if not block.name.upper().startswith("*D"):
            counts.update(entity.dxftype() for entity in block)
    return counts


# The kinds this program reads into its own entities (their counts change
# where it writes one kind for another, a POLYLINE as an LWPOLYLINE) or that
# its reader reads by rules of their own; a save keeps every other kind as
# its records were read, so ezdxf must count as many of it after a save.
READ_INTO_ENTITIES = {
    "LINE", "CIRCLE", "ARC", "POINT", "XLINE", "RAY", "ELLIPSE", "SPLINE", "LWPOLYLINE", "POLYLINE",
    "TEXT", "MTEXT", "INSERT", "DIMENSION", "MLINE", "REGION", "TABLE", "WIPEOUT", "TOLERANCE",
    "PDFUNDERLAY", "DWFUNDERLAY", "DGNUNDERLAY", "HATCH", "ATTDEF", "ATTRIB", "SOLID", "3DFACE",
    "SEQEND", "VERTEX", "LEADER", "MULTILEADER", "ARC_DIMENSION", "VIEWPORT",
}


def count_errors(original, doc):
    """The kinds kept as read that ezdxf counts otherwise after the save."""
    if original is None or original.counts is None:
        return []
    saved = entity_counts(doc)
    kinds = sorted(k for k in set(original.counts) | set(saved) if k not in READ_INTO_ENTITIES)
    return [f"{kind}: {saved[kind]} entities after the save, {original.counts[kind]} before"
            for kind in kinds if saved[kind] != original.counts[kind]]


# Repairs ezdxf's audit makes in a saved drawing and not in its original
# that come from what this program does not keep yet, each named with its
# file: they are reported, not failed. Any other new repair fails.
KNOWN_NEW_REPAIRS = {
    # Paper-space blocks that no layout of the drawing names.
    ("ezdxf__examples_dxf__text.dxf", "ORPHANED_PAPER_SPACE_BLOCK_RECORD_ENTITY"),
    ("libredwg__2000__PolyLine2D.dxf", "ORPHANED_PAPER_SPACE_BLOCK_RECORD_ENTITY"),
    # Dimensions naming a style neither file's table has (ezdxf drops them
    # from the original, whose geometry blocks it finds wanting).
    ("ezdxf__integration_tests__duplicate_handles.dxf", "INVALID_DIMSTYLE"),
    # A reference to a block that inserts itself, which the reader leaves out.
    ("libredwg__example_r12.dxf", "UNDEFINED_BLOCK"),
    # Jogged radial dimensions kept as read, whose geometry blocks are not.
    ("ezdxf__examples_dxf__uncommon.dxf", "UNDEFINED_BLOCK"),
}


# The drawing dxf_resave makes with names and texts beyond ASCII, and what
# ezdxf must read in it: every layer, block and text as these characters.
UNICODE_DRAWING = "made-here__unicode.dxf"
UNICODE_LAYERS = ("墙体", "Wände")
UNICODE_BLOCK = "门-Tür"
UNICODE_ENTITIES = (  # type, layer, text (or the block's name)
    ("TEXT", "墙体", "ABC 中文 Wände"),
    ("MTEXT", "墙体", "第一行\\P第二行 Wände"),
    ("INSERT", "墙体", UNICODE_BLOCK),
    ("POLYLINE", "Wände", None),
)
UNICODE_ATTRIBUTE = ("编号", "甲-1")


# The drawing dxf_resave makes with one dimension of each kind, and for
# each, in order, its DXF type and the value its geometry block shows: the
# value the page shows.
DIMENSION_DRAWING = "made-here__dimensions.dxf"
DIMENSIONS = (  # type (70 without its flags), text of the block's MTEXT
    (0, "120.00"),
    (1, "50.00"),
    (5, "90.00°"),
    (4, "R10.00"),
    (3, "⌀10.00"),
    (6, "25.00"),
    (8, "⌒15.71"),
    (4, "R7.50"),
    (1, "30.00"),
)
BLOCK_OF_THIS_DIMENSION_ONLY = 32


def dimension_errors(doc):
    """What ezdxf, after its audit, reads otherwise than the drawing of
    dimensions holds: every DIMENSION kept, with its type and a geometry
    block whose text is the value shown."""
    errors = []
    dimensions = [e for e in doc.modelspace() if e.dxftype() == "DIMENSION"]
    if len(dimensions) != len(DIMENSIONS):
        errors.append(f"{len(dimensions)} DIMENSION records after the audit, not {len(DIMENSIONS)}")
    for dim, (dimtype, value) in zip(dimensions, DIMENSIONS):
        flags = dim.dxf.dimtype
        if flags & 15 != dimtype or not flags & BLOCK_OF_THIS_DIMENSION_ONLY:
            errors.append(f"DIMENSION {dim.dxf.handle}: type {flags}, not {dimtype} with its own block")
        name = dim.dxf.get("geometry")
        block = doc.blocks.get(name) if name else None
        if block is None:
            errors.append(f"DIMENSION {dim.dxf.handle}: no geometry block {name}")
            continue
        texts = [e.text for e in block if e.dxftype() == "MTEXT"]
        if texts != [value]:
            errors.append(f"DIMENSION {dim.dxf.handle}: block {name} shows {texts}, not {value}")
        if not any(e.dxftype() == "LINE" for e in block):
            errors.append(f"DIMENSION {dim.dxf.handle}: block {name} draws no line")
        if dim.dxf.get("dimstyle") != "Standard":
            errors.append(f"DIMENSION {dim.dxf.handle}: style {dim.dxf.get('dimstyle')}")
        errors += measurement_errors(dim, value)
    # A reader that writes the value itself takes the decimals from the
    # style: the ones the blocks show, for lengths and angles.
    style = doc.dimstyles.get("Standard") if doc.dimstyles.has_entry("Standard") else None
    decimals = len(DIMENSIONS[0][1].split(".")[1])
    if style is None:
        errors.append("no dimension style Standard")
    else:
        for name in ("dimdec", "dimadec"):
            if style.dxf.get(name) != decimals:
                errors.append(f"dimension style Standard: {name} {style.dxf.get(name)}, not {decimals}")
    return errors


def measurement_errors(dim, shown):
    """A reader that works the value out itself (ezdxf's get_measurement)
    must find the value the page shows, for the kinds it measures: a length,
    an angle in degrees, a radius or diameter, an ordinate's distance along
    its axis."""
    kind = dim.dxf.dimtype & 15
    if kind not in MEASURED_KINDS:
        return []
    measured = dim.get_measurement()
    if kind == 6:  # the vector from the origin: its part along the axis measured
        measured = abs(measured.x if dim.dxf.dimtype & 64 else measured.y)
    value = float(re.sub(r"[^0-9.]", "", shown))
    if abs(measured - value) > 0.005:
        return [f"DIMENSION {dim.dxf.handle}: measured {measured:.4f} by ezdxf, shown {shown}"]
    return []


# ezdxf measures these kinds (an arc length it does not).
MEASURED_KINDS = (0, 1, 2, 3, 4, 5, 6)


# The drawing dxf_resave makes for exchange, and what ezdxf must read in it.
EXCHANGE_DRAWING = "made-here__exchange.dxf"
EXCHANGE_DIMENSIONS = ("40.00", "50.00")  # a vertical and a turned linear dimension
# A true colour with the index a reader of 62 alone shows: its nearest.
EXCHANGE_COLORS = [  # type, true colour, index; in drawing order
    ("HATCH", 0x0000FA, 5),
    ("TEXT", 0xFAFA0A, 2),
    ("LINE", 0x000000, 250),
]
EXCHANGE_ROOM = "卧室"


def hatch_path_errors(path):
    """Polyline boundary paths as the standard gives them: 92 with the
    polyline bit, 72 (has bulge), 73 (closed), 93 (vertex count), the
    vertices (10, 20, and 42 when bulged), then 97 (source objects) and as
    many 330."""
    errors = []
    for _, dxftype, pairs in section_records(path, ("ENTITIES",)):
        if dxftype != "HATCH":
            continue
        codes = [code for code, _ in pairs]
        values = [value.strip() for _, value in pairs]
        for at, code in enumerate(codes):
            if code != 92 or not int(values[at]) & 2:
                continue
            if codes[at + 1:at + 4] != [72, 73, 93]:
                errors.append(f"HATCH path at pair {at}: {codes[at + 1:at + 4]} after 92, not 72, 73, 93")
                continue
            count = int(values[at + 3])
            step = 3 if values[at + 1] != "0" else 2
            vertices = codes[at + 4:at + 4 + step * count]
            if vertices[::step] != [10] * count or vertices[1::step] != [20] * count:
                errors.append(f"HATCH path at pair {at}: not {count} vertices")
                continue
            end = at + 4 + step * count
            if codes[end] != 97 or codes[end + 1:end + 1 + int(values[end])] != [330] * int(values[end]):
                errors.append(f"HATCH path at pair {at}: no 97 with its 330 after the vertices")
    return errors


def exchange_errors(doc, path):
    """What ezdxf reads otherwise than the page shows the drawing for
    exchange."""
    errors = hatch_path_errors(path)
    if doc.header.get("$MEASUREMENT") != 1 or doc.header.get("$INSUNITS") != 4:
        errors.append(f"units: $MEASUREMENT {doc.header.get('$MEASUREMENT')}, $INSUNITS {doc.header.get('$INSUNITS')}"
                      " for a drawing in millimetres")
    font = doc.styles.get("Standard").dxf.get("font", "")
    if not font.lower().endswith((".ttf", ".ttc", ".otf")):
        errors.append(f"style Standard: font {font}, not a TrueType font that holds Chinese")
    msp = doc.modelspace()
    dims = msp.query("DIMENSION")
    if len(dims) != len(EXCHANGE_DIMENSIONS):
        errors.append(f"{len(dims)} DIMENSION records, not {len(EXCHANGE_DIMENSIONS)}")
    for dim, shown in zip(dims, EXCHANGE_DIMENSIONS):
        errors += measurement_errors(dim, shown)
    pattern, solid = (msp.query("HATCH") or [None, None])[:2]
    if pattern is None or solid is None:
        return errors + ["the two hatches not read"]
    paths = list(pattern.paths)
    if len(paths) != 2 or any(not p.is_closed or len(p.vertices) != 4 for p in paths):
        errors.append(f"ANSI31 hatch: paths read as {[(type(p).__name__, len(getattr(p, 'vertices', []))) for p in paths]}")
    if any(p.source_boundary_objects for p in paths):
        errors.append("ANSI31 hatch: source objects named where there are none")
    lines = pattern.pattern.lines if pattern.pattern else []
    if len(lines) != 1:
        errors.append(f"ANSI31 hatch: {len(lines)} pattern lines, not the 1 the page draws")
    else:
        # 45° turned by the hatch's 30°; lines 0.125 apart, scaled 20 times.
        line = lines[0]
        spacing = abs(-math.sin(math.radians(line.angle)) * line.offset[0] + math.cos(math.radians(line.angle)) * line.offset[1])
        if abs(line.angle - 75) > 1e-6 or abs(spacing - 2.5) > 1e-6:
            errors.append(f"ANSI31 hatch: pattern line at {line.angle}° {spacing} apart, not at 75° 2.5 apart")
    if not solid.has_solid_fill or solid.pattern and solid.pattern.lines:
        errors.append("SOLID hatch: not read as a solid fill")
    colours = [(e.dxftype(), e.dxf.true_color, e.dxf.get("color")) for e in msp if e.dxf.hasattr("true_color")]
    if colours != EXCHANGE_COLORS:
        errors.append(f"true colours and indices read as {colours}, not {EXCHANGE_COLORS}")
    texts = [t.dxf.text for t in msp.query("TEXT")]
    if texts != [EXCHANGE_ROOM] or msp.query("TEXT")[0].dxf.get("style", "Standard") != "Standard":
        errors.append(f"texts read as {texts}")
    return errors


def unicode_errors(doc, path):
    """What ezdxf reads otherwise than the drawing made in Unicode holds."""
    errors = []
    with open(path, encoding="utf-8", newline="") as f:
        if "\\U+" in f.read():
            errors.append('"\\U+" escapes in the file')
    layers = {layer.dxf.name for layer in doc.layers}
    errors += [f"no layer {name}" for name in UNICODE_LAYERS if name not in layers]
    if UNICODE_BLOCK not in doc.blocks:
        errors.append(f"no block {UNICODE_BLOCK}")
    read = []
    for entity in doc.modelspace():
        dxftype = entity.dxftype()
        if dxftype in ("TEXT", "MTEXT"):
            text = entity.dxf.text if dxftype == "TEXT" else entity.text
        elif dxftype == "INSERT":
            text = entity.dxf.name
            attributes = [(a.dxf.tag, a.dxf.text) for a in entity.attribs]
            if attributes != [UNICODE_ATTRIBUTE]:
                errors.append(f"INSERT attributes read as {attributes}")
        else:
            text = None
        read.append((dxftype, entity.dxf.layer, text))
    if sorted(read, key=repr) != sorted(UNICODE_ENTITIES, key=repr):
        errors.append(f"entities read as {read}")
    return errors


def layout_of(doc, entity):
    """The layout an entity lies in; for the kinds ezdxf keeps only as their
    tags (records this program keeps as read), the layout of its owner."""
    try:
        return entity.get_layout()
    except AttributeError:
        try:
            return doc.layouts.get_layout_by_key(entity.dxf.owner)
        except Exception:  # an owner that is no layout's block record
            return None


def meaning_errors(doc, path):
    """Entities whose layout or true colour ezdxf reads otherwise than their
    records say: 67 and 410 put an entity on that paper layout, no 67 in
    ENTITIES in model space; 420 is its true colour."""
    errors = []
    db = doc.entitydb
    for section, block, dxftype, pairs in records(path):
        handle = pairs.get(5)
        entity = db.get(handle) if handle else None
        if entity is None or not entity.is_alive or dxftype in ("BLOCK", "ENDBLK", "SEQEND"):
            continue
        if 420 in pairs and entity.dxf.get("true_color") != int(pairs[420]):
            errors.append(f"{dxftype} #{handle}: true colour {entity.dxf.get('true_color')} for {pairs[420]}")
        if dxftype in ("VERTEX", "ATTRIB"):
            continue
        in_layout_block = block is not None and block.lower().startswith(("*model_space", "*paper_space"))
        if section == "BLOCKS" and not in_layout_block:
            continue  # a block member: its layout is its block
        layout = layout_of(doc, entity)
        name = layout.name if layout is not None else None
        if pairs.get(67) == "1":
            if name is None or (410 in pairs and name != pairs[410]) or name == "Model":
                errors.append(f"{dxftype} #{handle}: on {name} for {pairs.get(410, 'paper space')}")
        elif section == "ENTITIES" and name != "Model":
            errors.append(f"{dxftype} #{handle}: on {name} for model space")
    return errors


def group_errors(doc, path):
    """Named groups that ezdxf reads otherwise than the file writes them: each
    entry of the root dictionary's ACAD_GROUP dictionary is a GROUP object
    whose description (300), selectable flag (71) and member handles (340)
    ezdxf's group of that name must have."""
    dictionaries, groups = {}, {}
    root = None
    for _, dxftype, pairs in section_records(path, ("OBJECTS",)):
        pairs = [(code, value.strip()) for code, value in pairs]
        first = dict(reversed(pairs))
        handle = first.get(5, "").upper()
        if dxftype == "DICTIONARY":
            entries = [(name, ref.upper()) for (c1, name), (c2, ref) in zip(pairs, pairs[1:])
                       if c1 == 3 and c2 in (350, 360)]
            dictionaries[handle] = entries
            if first.get(330, "0") == "0" and root is None:
                root = handle
        elif dxftype == "GROUP":
            groups[handle] = (first.get(300, ""), int(first.get(71, "1")),
                              [value.upper() for code, value in pairs if code == 340])
    if root is None:
        return []
    errors = []
    for key, ref in dictionaries.get(root, []):
        if key != "ACAD_GROUP":
            continue
        for name, group_handle in dictionaries.get(ref, []):
            if group_handle not in groups:
                errors.append(f"group {name}: no GROUP #{group_handle}")
                continue
            description, selectable, members = groups[group_handle]
            group = doc.groups.get(name)
            if group is None:
                errors.append(f"group {name}: not read")
                continue
            # ezdxf keeps a group's members without their order.
            read = sorted(entity.dxf.handle.upper() for entity in group)
            if read != sorted(members):
                errors.append(f"group {name}: members {read} for {members}")
            if group.dxf.get("description", "") != description or int(group.dxf.get("selectable", 1)) != selectable:
                errors.append(f"group {name}: description or selectable flag read otherwise")
    return errors


def clip_errors(doc, path):
    """Block-reference clips that ezdxf reads otherwise than the file writes
    them: each INSERT's extension dictionary must lead ezdxf to the clip
    record, with its flags and boundary vertices."""
    xdicts, dictionaries, xrecords = {}, {}, {}
    for section, dxftype, pairs in section_records(path, ("ENTITIES", "BLOCKS", "OBJECTS")):
        handle = next((value for code, value in pairs if code == 5), None)
        if dxftype == "INSERT" and (102, "{ACAD_XDICTIONARY") in pairs:
            xdicts[handle] = pairs[pairs.index((102, "{ACAD_XDICTIONARY")) + 1][1]
        elif dxftype == "DICTIONARY":
            names = [value for code, value in pairs if code == 3]
            refs = [value for code, value in pairs if code in (350, 360)]
            dictionaries[handle] = dict(zip(names, refs))
        elif dxftype == "XRECORD":
            data, point = [], None
            for code, value in pairs:
                if code in (290, 291):
                    data.append((code, int(value)))
                elif code == 10:
                    point = [float(value)]
                elif code in (20, 30) and point is not None:
                    point.append(float(value))
                    if code == 30:
                        data.append((10, tuple(point)))
            xrecords[handle] = data
    errors = []
    for insert, xdict in xdicts.items():
        record = dictionaries.get(xdict, {}).get("QUILLMAR_XCLIP")
        if record not in xrecords:
            errors.append(f"INSERT #{insert}: no clip record in its extension dictionary #{xdict}")
            continue
        entity = doc.entitydb.get(insert)
        if entity is None or not entity.has_extension_dict:
            errors.append(f"INSERT #{insert}: extension dictionary not read")
            continue
        read = entity.get_extension_dict().get("QUILLMAR_XCLIP")
        if read is None or read.dxftype() != "XRECORD":
            errors.append(f"INSERT #{insert}: clip record not read")
            continue
        tags = [(tag.code, tuple(tag.value) if tag.code == 10 else int(tag.value))
                for tag in read.tags if tag.code in (10, 290, 291)]
        if tags != xrecords[record]:
            errors.append(f"INSERT #{insert}: clip read as {tags} for {xrecords[record]}")
    return errors


def annotation_counts(doc):
    """The leaders and dimensions (arc lengths among them) of every layout."""
    counts = collections.Counter()
    for layout in doc.layouts:
        for entity in layout:
            kind = entity.dxftype()
            if kind in ("LEADER", "DIMENSION", "ARC_DIMENSION"):
                counts["LEADER" if kind == "LEADER" else "DIMENSION"] += 1
    return counts


def annotation_count_errors(doc, original):
    """A save keeps every leader and dimension ezdxf finds in the original
    (an arc-length dimension may come back as a DIMENSION)."""
    if original is None or original.annotations is None:
        return []
    want, got = original.annotations, annotation_counts(doc)
    errors = [f"{got[kind]} {kind} records, the original has {want[kind]}"
              for kind in ("LEADER", "DIMENSION") if got[kind] != want[kind]]
    if original.multileaders is None:
        return errors
    after = multileader_pictures(doc)
    if after != original.multileaders:
        errors.append(f"multileaders read as {after[:2]}, the original's as {original.multileaders[:2]}")
    return errors


def multileader_pictures(doc):
    """Each multileader's leader lines, landings, text and text position, as
    ezdxf reads them, rounded to micro-units."""
    def xy(point):
        return (round(point[0], 6), round(point[1], 6))

    pictures = []
    for entity in doc.modelspace():
        if entity.dxftype() != "MULTILEADER":
            continue
        context = entity.context
        lines = [[xy(p) for p in line.vertices] for leader in context.leaders for line in leader.lines]
        landings = [xy(leader.last_leader_point) for leader in context.leaders]
        text = (context.mtext.default_content, xy(context.mtext.insert)) if context.mtext else None
        pictures.append((lines, landings, text))
    return pictures


def main():
    args = sys.argv[1:]
    options = {}
    for option in ("--report", "--originals"):
        if option in args:
            at = args.index(option)
            options[option] = args[at + 1] if at + 1 < len(args) else None
            del args[at:at + 2]
    report_path = options.get("--report")
    if len(args) != 1 or not os.path.isdir(args[0]):
        print(__doc__)
        return 2
    folder = args[0]
    originals = {}
    if options.get("--originals") and os.path.isdir(options["--originals"]):
        originals = originals_by_saved_name(options["--originals"])
    names = sorted(n for n in os.listdir(folder) if n.lower().endswith(".dxf"))
    if not names:
        print(f"no saved files in {folder}; skipped")
        return 77
    failures = []
    for made in (UNICODE_DRAWING, DIMENSION_DRAWING, EXCHANGE_DRAWING):
        if any(n.startswith("made-here__") for n in names) and made not in names:
            failures.append(f"{made}: not saved")
    kept_names = collections.Counter()
    fixes = collections.Counter()
    example = {}
    for name in names:
        path = os.path.join(folder, name)
        original_names = None  # the invalid layer names of the original, when known
        original = None
        if name in originals:
            original = original_of(originals[name])
            original_names = original.invalid_names if original is not None else None
        elif name.startswith("made-here__"):
            original_names = set()  # made by dxf_resave, no name is invalid

        def kept(layer_name):
            """A name ezdxf calls invalid that the drawing holds as it is:
            written as the drawing has it, it is not refused here."""
            if original_names is None:
                return not plain(layer_name)
            return unescaped(layer_name) in original_names

        try:
            doc = ezdxf.readfile(path)
        except Exception as error:  # ezdxf also fails with IndexError, KeyError... on input it does not expect
            if is_kept_layer_name(error) and kept(KEPT_LAYER_REFUSAL.match(str(error)).group(1)):
                kept_names["refused: SEQEND on a layer name kept as the drawing has it"] += 1
                example.setdefault("refused: SEQEND on a layer name kept as the drawing has it", f"{name}: {error}")
                continue
            failures.append(f"{name}: refused: {type(error).__name__}: {error}")
            continue
        # Layouts and groups first: the audit moves or removes what it repairs.
        try:
            problems = meaning_errors(doc, path) + group_errors(doc, path) + clip_errors(doc, path)
            if name == UNICODE_DRAWING:
                problems += unicode_errors(doc, path)
        except Exception as error:  # ezdxf could not even say where an entity lies
            problems = [f"layouts unreadable: {type(error).__name__}: {error}"]
        for problem in problems[:5]:
            failures.append(f"{name}: {problem}")
        failures += [f"{name}: {problem}" for problem in count_errors(original, doc)]
        failures += [f"{name}: {problem}" for problem in annotation_count_errors(doc, original)]
        auditor = doc.audit()
        for entry in auditor.errors:
            key = AuditError(entry.code).name
            if entry.code == AuditError.INVALID_LAYER_NAME and not plain(entry.data) and kept(entry.data):
                kept_names[key] += 1
                example.setdefault(key, f"{name}: {entry.message}")
                continue
            failures.append(f"{name}: audit error {key}: {entry.message}")
        if name == DIMENSION_DRAWING:
            failures += [f"{name}: {problem}" for problem in dimension_errors(doc)]
        if name == EXCHANGE_DRAWING:
            failures += [f"{name}: {problem}" for problem in exchange_errors(doc, path)]
        for entry in auditor.fixes:
            key = AuditError(entry.code).name
            if original is not None and original.counts is not None and key not in original.repairs:
                if (name, key) not in KNOWN_NEW_REPAIRS:
                    failures.append(f"{name}: audit repair {key} the original does not need: {entry.message}")
                    continue
                key += " (not in the original)"
            fixes[key] += 1
            example.setdefault(key, f"{name}: {entry.message}")

    lines = [f"ezdxf {ezdxf.__version__}: {len(names)} files, {len(failures)} failures"]
    lines += [f"  FAIL {failure}" for failure in failures]
    lines.append("Layer names kept as the drawing has them, which ezdxf's audit calls invalid (not failures):")
    lines += [f"  {count} x {key} (e.g. {example[key]})" for key, count in kept_names.most_common()]
    lines.append("Repaired by ezdxf's audit (not failures):")
    lines += [f"  {count} x {key} (e.g. {example[key]})" for key, count in fixes.most_common()]
    text = "\n".join(lines)
    print(text)
    if report_path:
        with open(report_path, "w", encoding="utf-8") as out:
            out.write(text + "\n")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
