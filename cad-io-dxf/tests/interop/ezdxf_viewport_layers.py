#!/usr/bin/python3
"""Prints, as JSON, the layers each paper-space VIEWPORT of a DXF file
freezes as ezdxf reads them (its 341 handles taken to LAYER records), and
ezdxf's audit errors:

    ezdxf_viewport_layers.py FILE

{"viewports": [[LAYER NAME, ...], ...], "errors": [AUDIT ERROR, ...]}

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
    viewports = []
    for layout in doc.layouts:
        if layout.is_modelspace:
            continue
        for vp in layout.query("VIEWPORT"):
            if vp.dxf.get("id", 1) != 1:
                viewports.append(sorted(vp.frozen_layers))
    print(json.dumps({"viewports": viewports, "errors": [str(e.message) for e in auditor.errors]}))


if __name__ == "__main__":
    main(sys.argv[1])
