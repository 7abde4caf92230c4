#!/usr/bin/python3
"""Prints, as JSON, the attribute definitions of every block and the
attribute values of every block reference of a DXF file as ezdxf reads it,
after ezdxf's audit found no error:

    ezdxf_attributes.py FILE

{"blocks": {NAME: [[TAG, PROMPT, DEFAULT], ...]},
 "inserts": [{"name": NAME, "attribs": {TAG: VALUE}}, ...],
 "errors": [AUDIT ERROR, ...]}

Exit status 0 when read, 77 when ezdxf is not installed.
"""
import json
import sys

try:
    import ezdxf
except ImportError:
    print("ezdxf not installed (Debian: python3-ezdxf); skipped")
    sys.exit(77)


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    blocks = {}
    for block in doc.blocks:
        definitions = [[a.dxf.tag, a.dxf.get("prompt", ""), a.dxf.get("text", "")] for a in block.query("ATTDEF")]
        if definitions:
            blocks[block.name] = definitions
    inserts = [{"name": i.dxf.name, "attribs": {a.dxf.tag: a.dxf.text for a in i.attribs}}
               for i in doc.modelspace().query("INSERT")]
    errors = [str(e.message) for e in auditor.errors]
    print(json.dumps({"blocks": blocks, "inserts": inserts, "errors": errors}, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
