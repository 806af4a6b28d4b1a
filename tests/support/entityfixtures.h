// Small drawings built in memory for the trimming and explosion tests, with
// full control of every field the tests look at (the shared helpers of
// support/drawings.h choose their own values).
#pragma once

#include <cmath>
#include <string>

#include "document/jwwdata.h"

namespace vellimor::fixture {

// An empty drawing on paper code paper.
inline void StartDrawing(TJwwData& doc, int32_t paper = 4) {
    doc.Clear();
    doc.Header.Version = 700;
    doc.Header.PaperSize = paper;
}

inline TEntJwwBase Head(uint16_t layer = 0, uint16_t group = 0) {
    TEntJwwBase b;
    b.PenStyle = 1;
    b.PenColor = 2;
    b.PenWidth = 3;
    b.Layer = layer;
    b.LayerGroup = group;
    return b;
}

inline TEntJwwSen Line(double x1, double y1, double x2, double y2) {
    TEntJwwSen e;
    e.Base = Head();
    e.StartX = x1;
    e.StartY = y1;
    e.EndX = x2;
    e.EndY = y2;
    return e;
}

inline TEntJwwEnko Arc(double cx, double cy, double r, double start, double sweep, int32_t full = 0,
                       double flatness = 1, double tilt = 0) {
    TEntJwwEnko e;
    e.Base = Head();
    e.CenterX = cx;
    e.CenterY = cy;
    e.Radius = r;
    e.StartAngle = start;
    e.ArcAngle = sweep;
    e.Flatness = flatness;
    e.Tilt = tilt;
    e.FullCircle = full;
    return e;
}

inline TEntJwwTen Point(double x, double y) {
    TEntJwwTen e;
    e.Base = Head();
    e.X = x;
    e.Y = y;
    return e;
}

// A horizontal text (unless flags say vertical) from (x1, y1) to (x2, y2).
inline TEntJwwMoji Text(const std::string& text, double x1, double y1, double x2, double y2,
                        double sizeX = 5, double sizeY = 5, uint16_t flags = 0) {
    TEntJwwMoji e;
    e.Base = Head();
    e.Base.Flags = flags;
    e.StartX = x1;
    e.StartY = y1;
    e.EndX = x2;
    e.EndY = y2;
    e.SizeX = sizeX;
    e.SizeY = sizeY;
    e.FontName = "MS Gothic";
    e.Text = text;
    return e;
}

inline TEntJwwSolid Solid(uint8_t style, double x1, double y1, double x2, double y2, double x3,
                          double y3, double x4, double y4) {
    TEntJwwSolid e;
    e.Base = Head();
    e.Base.PenStyle = style;
    e.P1X = x1;
    e.P1Y = y1;
    e.P2X = x2;
    e.P2Y = y2;
    e.P3X = x3;
    e.P3Y = y3;
    e.P4X = x4;
    e.P4Y = y4;
    return e;
}

// A block definition with the given number and name, empty.
inline TEntJwwBlockDef& AddDefinition(TJwwData& doc, int32_t number, const std::string& name) {
    TEntJwwBlockDef d;
    d.Base = Head();
    d.Number = number;
    d.Name = name;
    doc.BlockDefs.push_back(std::move(d));
    return doc.BlockDefs.back();
}

inline void DefLine(TEntJwwBlockDef& d, const TEntJwwSen& e) {
    d.AppendSen(e);
}
inline void DefArc(TEntJwwBlockDef& d, const TEntJwwEnko& e) {
    d.AppendEnko(e);
}
inline void DefText(TEntJwwBlockDef& d, const TEntJwwMoji& e) {
    d.AppendMoji(e);
}
inline void DefDimension(TEntJwwBlockDef& d, const TEntJwwSunpou& e) {
    d.AppendSunpou(e);
}
inline void DefSolid(TEntJwwBlockDef& d, const TEntJwwSolid& e) {
    d.AppendSolid(e);
}
inline void DefInsert(TEntJwwBlockDef& d, const TEntJwwBlock& e) {
    d.AppendBlock(e);
}

inline TEntJwwBlock Insert(int32_t number, double x, double y, double sx = 1, double sy = 1,
                           double angle = 0) {
    TEntJwwBlock b;
    b.Base = Head(5, 6);
    b.X = x;
    b.Y = y;
    b.ScaleX = sx;
    b.ScaleY = sy;
    b.Angle = angle;
    b.BlockNumber = number;
    return b;
}

// Ten definitions, each placing the next one forty times, and one insert of
// the first: a tree of about 40^9 nodes, far over the tree's ceiling.
inline void AddTooDeepInserts(TJwwData& doc) {
    for (int n = 0; n < 10; ++n) {
        TEntJwwBlockDef& def = AddDefinition(doc, n, "L");
        DefLine(def, Line(0, 0, 1, 1));
        for (int k = 0; k < 40 && n < 9; ++k)
            DefInsert(def, Insert(n + 1, k, 0));
    }
    doc.AppendBlock(Insert(0, 0, 0));
}

} // namespace vellimor::fixture
