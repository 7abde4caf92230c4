#!/usr/bin/python3
"""Writes the small drawings of the code-page tests into this folder, and
expected.tsv: per file the layer name, the TEXT and the MTEXT it holds, as
characters. Each drawing is written in the code page it names, by Python's
own codecs; `python3 make_files.py` writes them again.

    file  version  $DWGCODEPAGE (or none)  encoding  layer  text  mtext
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# name, version, $DWGCODEPAGE, Python codec, layer, text, mtext
CASES = [
    ("ansi_936.dxf", "AC1015", "ANSI_936", "gbk", "墙体", "客厅", "主卧室"),
    ("ansi_950.dxf", "AC1015", "ANSI_950", "cp950", "牆體", "客廳", "主臥室"),
    ("ansi_932.dxf", "AC1015", "ANSI_932", "cp932", "壁体", "リビング", "主寝室"),
    ("ansi_949.dxf", "AC1015", "ANSI_949", "cp949", "벽체", "거실", "안방"),
    ("ansi_874.dxf", "AC1015", "ANSI_874", "cp874", "ผนัง", "ห้องนั่งเล่น", "ห้องนอน"),
    ("ansi_1250.dxf", "AC1015", "ANSI_1250", "cp1250", "Stěna", "Obývací pokoj", "Ložnice"),
    ("ansi_1251.dxf", "AC1015", "ANSI_1251", "cp1251", "Стена", "Гостиная", "Формат А4"),
    ("ansi_1252.dxf", "AC1015", "ANSI_1252", "cp1252", "Wände", "m²", "±0.000"),
    ("ansi_1253.dxf", "AC1015", "ANSI_1253", "cp1253", "Τοίχος", "Σαλόνι", "Υπνοδωμάτιο"),
    ("ansi_1254.dxf", "AC1015", "ANSI_1254", "cp1254", "Duvar", "Oturma odası", "Yatak odası ğş"),
    ("ansi_1255.dxf", "AC1015", "ANSI_1255", "cp1255", "קיר", "סלון", "חדר שינה"),
    ("ansi_1256.dxf", "AC1015", "ANSI_1256", "cp1256", "جدار", "غرفة المعيشة", "غرفة النوم"),
    ("ansi_1257.dxf", "AC1015", "ANSI_1257", "cp1257", "Siena", "Svetainė", "Miegamasis ąčę"),
    ("ansi_1258.dxf", "AC1015", "ANSI_1258", "cp1258", "Bàn", "Sân", "Tư đâu ăn"),
    # No code page named: ANSI_1252.
    ("no_code_page.dxf", "AC1015", None, "cp1252", "Größe", "m²", "±0.000 Ø"),
    # A code page named, but the bytes are UTF-8: read as UTF-8.
    ("named_but_utf8.dxf", "AC1015", "ANSI_936", "utf-8", "墙体", "客厅", "主卧室"),
    ("r2013_utf8.dxf", "AC1027", "ANSI_1252", "utf-8", "墙体", "Формат А4", "主卧室 m²"),
    # R12 with multibyte escapes: \M+5 GBK, \M+1 Shift-JIS, \M+2 Big5, \M+3 Korean.
    ("r12_multibyte_escapes.dxf", "AC1009", "ANSI_936", "ascii", "\\M+5C7BD\\M+5CCE5", "\\M+195C7", "\\M+2ABC8\\M+3B0C5 \\U+00B1"),
]

# What the escapes of the R12 file stand for.
READ_AS = {"r12_multibyte_escapes.dxf": ("墙体", "壁", "客거 ±")}


def pairs(*items):
    return "".join(f"{code:>3}\n{value}\n" for code, value in items)


def drawing(version, code_page, layer, text, mtext):
    r12 = version == "AC1009"
    # R2000 and later records carry their subclass markers, which ezdxf requires.
    marker = (lambda *names: []) if r12 else (lambda *names: [(100, n) for n in names])
    header = [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, version)]
    if code_page:
        header += [(9, "$DWGCODEPAGE"), (3, code_page)]
    header += [(0, "ENDSEC")]
    layer_record = lambda name, color: [(0, "LAYER"), *marker("AcDbSymbolTableRecord", "AcDbLayerTableRecord"),
                                        (2, name), (70, 0), (62, color), (6, "CONTINUOUS")]
    tables = [(0, "SECTION"), (2, "TABLES"), (0, "TABLE"), (2, "LAYER"), (70, 2),
              *layer_record("0", 7), *layer_record(layer, 1), (0, "ENDTAB"), (0, "ENDSEC")]
    first = [(0, "TEXT"), *marker("AcDbEntity"), (8, layer), *marker("AcDbText"),
             (10, 0.0), (20, 0.0), (30, 0.0), (40, 2.5), (1, text), *marker("AcDbText")]
    if r12:  # no MTEXT in R12: a second TEXT
        second = [(0, "TEXT"), (8, layer), (10, 0.0), (20, -10.0), (30, 0.0), (40, 2.5), (1, mtext)]
    else:
        second = [(0, "MTEXT"), *marker("AcDbEntity"), (8, layer), *marker("AcDbMText"),
                  (10, 0.0), (20, -10.0), (30, 0.0), (40, 2.5), (41, 100.0), (1, mtext)]
    entities = [(0, "SECTION"), (2, "ENTITIES"), *first, *second, (0, "ENDSEC"), (0, "EOF")]
    return pairs(*header, *tables, *entities)


def main():
    rows = []
    for name, version, code_page, codec, layer, text, mtext in CASES:
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(drawing(version, code_page, layer, text, mtext).encode(codec))
        expected = READ_AS.get(name, (layer, text, mtext))
        rows.append("\t".join((name,) + expected))
    with open(os.path.join(HERE, "expected.tsv"), "w", encoding="utf-8") as f:
        f.write("# file\tlayer\ttext\tmtext (as read, in UTF-8)\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
