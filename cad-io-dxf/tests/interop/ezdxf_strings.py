#!/usr/bin/python3
"""What ezdxf reads as the names and texts of drawings: the layer names (but
"0" and "Defpoints", which ezdxf adds) and the texts of the TEXT and MTEXT
entities of model space, as characters.

    ezdxf_strings.py dump FILE...
        one JSON object per file and line: {"file", "layers", "texts"}
    ezdxf_strings.py check SAVED_FOLDER --expected expected.tsv
        each file of expected.tsv (file, layer, text, mtext) saved into the
        folder holds that layer and those two texts
    ezdxf_strings.py compare SAVED_FOLDER ORIGINALS_FOLDER
        each saved drawing (dxf_resave's naming: "/" turned into "__") whose
        original is not UTF-8 holds the layer names and texts ezdxf reads in
        the original: a file in a code page keeps its characters through a
        save ("\\U+XXXX" escapes, which ezdxf keeps as written, read on both
        sides)

Exit status: 0 when all agree, 1 when one does not, 2 on wrong use, 77 when
ezdxf is not installed (skipped).
"""
import json
import os
import re
import sys

try:
    import ezdxf
except ImportError:
    print("ezdxf not installed (Debian: python3-ezdxf); skipped")
    sys.exit(77)

ADDED_BY_EZDXF = {"0", "defpoints"}
ESCAPE = re.compile(r"\\[Uu]\+([0-9A-Fa-f]{4})")


def unescaped(text):
    """The text with its "\\U+XXXX" escapes read, which ezdxf keeps as written."""
    return ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text)


def strings(path):
    doc = ezdxf.readfile(path)
    layers = sorted(unescaped(layer.dxf.name) for layer in doc.layers if layer.dxf.name.lower() not in ADDED_BY_EZDXF)
    texts = []
    for entity in doc.modelspace():
        if entity.dxftype() == "TEXT":
            texts.append(unescaped(entity.dxf.text))
        elif entity.dxftype() == "MTEXT":
            texts.append(unescaped(entity.text))
    return layers, sorted(texts)


def is_utf8(path):
    with open(path, "rb") as f:
        try:
            f.read().decode("utf-8")
            return True
        except UnicodeDecodeError:
            return False


def check(folder, expected_path):
    failures = []
    with open(expected_path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]
    for name, layer, text, mtext in rows:
        saved = os.path.join(folder, name)
        try:
            read = strings(saved)
        except Exception as error:  # ezdxf fails in many ways on input it does not expect
            failures.append(f"{name}: refused: {type(error).__name__}: {error}")
            continue
        if read != ([layer], sorted([text, mtext])):
            failures.append(f"{name}: read {read} for {([layer], sorted([text, mtext]))}")
    return failures, len(rows)


def compare(folder, originals):
    failures, compared = [], 0
    for root, _, files in os.walk(originals):
        for name in files:
            original = os.path.join(root, name)
            if not name.lower().endswith(".dxf") or is_utf8(original):
                continue
            saved = os.path.join(folder, os.path.relpath(original, originals).replace(os.sep, "__"))
            try:
                expected = strings(original)
            except Exception:  # ezdxf refuses the original: nothing to hold the save to
                continue
            if not os.path.exists(saved):
                continue  # not loaded by this program: no save to compare
            compared += 1
            try:
                read = strings(saved)
            except Exception as error:
                failures.append(f"{saved}: refused: {type(error).__name__}: {error}")
                continue
            # Every name and text of the original, as its characters (a save
            # may also bring an entity of an older file's paper space to view).
            missing = [t for t in expected[1] if t not in read[1]]
            if read[0] != expected[0] or missing:
                failures.append(f"{saved}: layers {read[0]} for {expected[0]}; texts missing {missing[:5]}")
    return failures, compared


def main():
    args = sys.argv[1:]
    if len(args) >= 2 and args[0] == "dump":
        for path in args[1:]:
            layers, texts = strings(path)
            print(json.dumps({"file": path, "layers": layers, "texts": texts}, ensure_ascii=False))
        return 0
    if len(args) == 4 and args[0] == "check" and args[2] == "--expected":
        failures, count = check(args[1], args[3])
    elif len(args) == 3 and args[0] == "compare":
        if not os.path.isdir(args[2]):
            print(f"no originals at {args[2]}; skipped")
            return 77
        failures, count = compare(args[1], args[2])
    else:
        print(__doc__)
        return 2
    print(f"ezdxf {ezdxf.__version__}: {count} files, {len(failures)} failures")
    for failure in failures:
        print(f"  FAIL {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
