"""Reads a DXF drawing with ezdxf and prints what the writer's test checks, one fact a line:

    version AC1009
    audit <errors>
    linetype <name> <pattern values...>
    count <entity type> <number>
    line <colour> <line type> <x1> <y1> <x2> <y2>
    polyline <colour> <line type> <flags> <start width> <vertex x y bulge>...
    text <colour> <halign> <valign> <height> <rotation> <width factor> <x> <y> <insert x> <insert y>
    |<the text value, UTF-8>
"""
import collections
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
print("version", doc.dxfversion)
print("audit", len(doc.audit().errors))
for linetype in doc.linetypes:
    values = [str(t.value) for t in linetype.pattern_tags.tags if t.code in (40, 49)]
    print("linetype", linetype.dxf.name, *values)
counts = collections.Counter(e.dxftype() for e in doc.modelspace())
for kind in sorted(counts):
    print("count", kind, counts[kind])
for e in doc.modelspace():
    kind = e.dxftype()
    colour = e.dxf.color
    linetype = e.dxf.get("linetype", "BYLAYER")
    if kind == "LINE":
        print("line", colour, linetype, e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y)
    elif kind == "POLYLINE":
        vertices = []
        for v in e.vertices:
            vertices += [v.dxf.location.x, v.dxf.location.y, v.dxf.get("bulge", 0.0)]
        print("polyline", colour, linetype, e.dxf.flags, e.dxf.get("default_start_width", 0.0),
              *vertices)
    elif kind == "TEXT":
        point = e.dxf.align_point
        insert = e.dxf.insert
        print("text", colour, e.dxf.halign, e.dxf.valign, e.dxf.height, e.dxf.rotation,
              e.dxf.width, point.x, point.y, insert.x, insert.y)
        print("|" + e.dxf.text)
