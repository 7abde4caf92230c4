#!/usr/bin/python3
"""Prints, for each HATCH of a DXF file in drawing order, the signed area
of each of its boundary paths as ezdxf reads them, bulges and edges
followed: one line per hatch, the areas separated by spaces. An
associative hatch's line goes on with " | " and, path by path (separated by
";"), the types of the source boundary objects the path names, comma
separated; an object the file lacks, or whose reactors do not name the
hatch, is printed as "?".

    hatch_path_areas.py FILE

Exit status: 0 when ezdxf read the file, 1 when it refused it, 77 when
ezdxf is not installed.
"""
import sys

try:
    import ezdxf
    from ezdxf import path as ezpath
except ImportError:
    print("ezdxf not installed (Debian: python3-ezdxf); skipped")
    sys.exit(77)


def signed_area(points):
    total = 0.0
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        total += a.x * b.y - b.x * a.y
    return total / 2


def source_type(doc, hatch, handle):
    source = doc.entitydb.get(handle)
    if source is None or hatch.dxf.handle not in source.get_reactors():
        return "?"
    return source.dxftype()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    try:
        doc = ezdxf.readfile(sys.argv[1])
    except (IOError, ezdxf.DXFStructureError) as error:
        print(f"ezdxf refused the file: {error}")
        return 1
    for hatch in doc.modelspace().query("HATCH"):
        areas = []
        for boundary in hatch.paths:
            points = list(ezpath.from_hatch_boundary_path(boundary).flattening(0.001))
            if len(points) > 1 and points[0].isclose(points[-1]):
                points.pop()
            areas.append(f"{signed_area(points):.6f}")
        line = " ".join(areas)
        if hatch.dxf.associative:
            line += " | " + ";".join(",".join(source_type(doc, hatch, handle) for handle in boundary.source_boundary_objects)
                                     for boundary in hatch.paths)
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
