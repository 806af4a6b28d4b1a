// The seven entity records in the file. Each record's fields are listed once,
// in file order, and walked by a decoding and an encoding transfer, so that
// reading and writing cannot drift apart. Fixed runs of fields are read and
// written in one piece; only conditional fields and strings are separate.

#include "jww/entityrecords.h"

#include "jww/bytestream.h"
#include "jww/jwwstring.h"
#include "jww/jwwversion.h"
#include "text/textrules.h"

namespace vellimor {

namespace {

struct FixedIn {
    const unsigned char* P;
    void F(double& v) {
        v = ByteReader::GetReal(P);
        P += 8;
    }
    void F(int32_t& v) {
        v = ByteReader::GetInt32(P);
        P += 4;
    }
    void F(uint16_t& v) {
        v = ByteReader::GetUInt16(P);
        P += 2;
    }
    void F(uint8_t& v) { v = *P++; }
};

struct FixedOut {
    unsigned char* P;
    void F(double v) {
        ByteWriter::PutReal(P, v);
        P += 8;
    }
    void F(int32_t v) {
        ByteWriter::PutInt32(P, v);
        P += 4;
    }
    void F(uint16_t v) {
        ByteWriter::PutUInt16(P, v);
        P += 2;
    }
    void F(uint8_t v) { *P++ = v; }
};

// Field lists after the head, in file order. R is the record, const or not.
template <class IO, class R> void SenFields(IO& io, R& e) {
    io.F(e.StartX);
    io.F(e.StartY);
    io.F(e.EndX);
    io.F(e.EndY);
}
constexpr int SenBytes = 32;

template <class IO, class R> void EnkoFields(IO& io, R& e) {
    io.F(e.CenterX);
    io.F(e.CenterY);
    io.F(e.Radius);
    io.F(e.StartAngle);
    io.F(e.ArcAngle);
    io.F(e.Tilt);
    io.F(e.Flatness);
    io.F(e.FullCircle);
}
constexpr int EnkoBytes = 60;

template <class IO, class R> void TenFields(IO& io, R& e) {
    io.F(e.X);
    io.F(e.Y);
    io.F(e.TempPoint);
}
constexpr int TenBytes = 20;
template <class IO, class R> void TenCodeFields(IO& io, R& e) {
    io.F(e.Code);
    io.F(e.Angle);
    io.F(e.Scale);
}
constexpr int TenCodeBytes = 20;

template <class IO, class R> void MojiFields(IO& io, R& e) {
    io.F(e.StartX);
    io.F(e.StartY);
    io.F(e.EndX);
    io.F(e.EndY);
    io.F(e.TextKind);
    io.F(e.SizeX);
    io.F(e.SizeY);
    io.F(e.Spacing);
    io.F(e.Angle);
}
constexpr int MojiBytes = 68;

template <class IO, class R> void SolidFields(IO& io, R& e) {
    io.F(e.P1X);
    io.F(e.P1Y);
    io.F(e.P2X);
    io.F(e.P2Y);
    io.F(e.P3X);
    io.F(e.P3Y);
    io.F(e.P4X);
    io.F(e.P4Y);
}
constexpr int SolidBytes = 64;

template <class IO, class R> void BlockFields(IO& io, R& e) {
    io.F(e.X);
    io.F(e.Y);
    io.F(e.ScaleX);
    io.F(e.ScaleY);
    io.F(e.Angle);
    io.F(e.BlockNumber);
}
constexpr int BlockBytes = 44;

// The head in file order; PenWidth only from version 351 on.
template <class IO, class B> void HeadFields(IO& io, B& h, int32_t v) {
    io.F(h.Group);
    io.F(h.PenStyle);
    io.F(h.PenColor);
    if (HasPenWidth(v))
        io.F(h.PenWidth);
    io.F(h.Layer);
    io.F(h.LayerGroup);
    io.F(h.Flags);
}

constexpr int MaxFixedBytes = 15 + MojiBytes; // the longest fixed run

// Reads head + fields of one fixed run in one read.
template <class R, class Fields>
void ReadFixed(ByteReader& in, int32_t v, R& e, int bytes, Fields fields) {
    unsigned char scratch[MaxFixedBytes];
    FixedIn io{in.Take(std::size_t(EntityHeadSize(v) + bytes), scratch)};
    HeadFields(io, e.Base, v);
    fields(io, e);
}

// Writes the corrected head + fields of one fixed run in one write.
template <class R, class Fields>
void WriteFixed(ByteWriter& out, int32_t v, const R& e, int kind, int bytes, Fields fields) {
    TEntJwwBase h = CorrectedHead(v, e.Base, kind);
    FixedOut io{out.Extend(std::size_t(EntityHeadSize(v) + bytes))};
    HeadFields(io, h, v);
    fields(io, e);
}

// A text or font name of a text record, cut to what the record holds. No
// text of fewer bytes can be too long in either form.
TJwwText ReadMojiString(ByteReader& in) {
    TJwwText s = ReadJwwName(in);
    if (s.Bytes.size() > MaxMojiBytes)
        s = CutToSjisBytes(s, MaxMojiBytes);
    return s;
}

// Lookup tables for the pen style and colour substitutions of files older
// than version 420, which know no extended line types or colours.
constexpr uint8_t OldPenStyle[15] = {1, 4, 3, 6, 8, 8, 2, 5, 7, 6, 6, 8, 8, 17, 17};   // 31..45
constexpr uint16_t OldPenColor[16] = {2, 8, 3, 6, 4, 5, 1, 2, 5, 8, 4, 3, 6, 5, 2, 2}; // 101..116

} // namespace

TEntJwwBase CorrectedHead(int32_t v, const TEntJwwBase& head, int kind) {
    TEntJwwBase h = head;
    if (!HasSxf(v)) {
        if (kind == KindSen || kind == KindEnko) {
            if (h.PenStyle >= 31 && h.PenStyle <= 45)
                h.PenStyle = OldPenStyle[h.PenStyle - 31];
            else if (h.PenStyle >= 46 && h.PenStyle <= 62)
                h.PenStyle = 0;
        }
        if (kind >= KindSen && kind <= KindSolid) {
            if (h.PenColor >= 101 && h.PenColor <= 116)
                h.PenColor = OldPenColor[h.PenColor - 101];
            else if (h.PenColor >= 117 && h.PenColor <= 356)
                h.PenColor = 0;
        }
    }
    uint8_t ps = h.PenStyle;
    uint16_t pc = h.PenColor;
    switch (kind) {
    case KindSen:
    case KindEnko:
        if (!((ps >= 1 && ps <= 9) || (ps >= 11 && ps <= 19) || (ps >= 31 && ps <= 62)))
            h.PenStyle = 0;
        break;
    case KindTen:
        if (ps != 1 && ps != PenStyleCodedPoint)
            h.PenStyle = 1;
        break;
    case KindMoji:
        if (!(ps >= 1 && ps <= 9))
            h.PenStyle = 1;
        break;
    default:
        break;
    }
    bool standard = pc >= 1 && pc <= 9;
    bool extended = pc >= 101 && pc <= 356;
    if (kind >= KindSen && kind <= KindSunpou && !(standard || extended))
        h.PenColor = 0;
    if (kind == KindSolid && !(standard || pc == PenColorAnySolid || extended))
        h.PenColor = 0;
    if (h.Layer > 15)
        h.Layer = 0;
    if (h.LayerGroup > 15)
        h.LayerGroup = 0;
    if (h.PenWidth > 30000)
        h.PenWidth = 0;
    return h;
}

TEntJwwBase ReadEntityHead(ByteReader& in, int32_t version) {
    unsigned char buf[15];
    in.Read(buf, std::size_t(EntityHeadSize(version)));
    FixedIn io{buf};
    TEntJwwBase h;
    HeadFields(io, h, version);
    return h;
}

void WriteEntityHead(ByteWriter& out, int32_t version, const TEntJwwBase& head, int kind) {
    unsigned char buf[15];
    TEntJwwBase h = CorrectedHead(version, head, kind);
    FixedOut io{buf};
    HeadFields(io, h, version);
    out.Write(buf, std::size_t(EntityHeadSize(version)));
}

// Reading and writing, record by record, side by side.

void ReadSen(ByteReader& in, int32_t v, TEntJwwSen& e) {
    ReadFixed(in, v, e, SenBytes, [](auto& io, auto& r) { SenFields(io, r); });
}
void WriteSen(ByteWriter& out, int32_t v, const TEntJwwSen& e) {
    WriteFixed(out, v, e, KindSen, SenBytes, [](auto& io, auto& r) { SenFields(io, r); });
}

void ReadEnko(ByteReader& in, int32_t v, TEntJwwEnko& e) {
    ReadFixed(in, v, e, EnkoBytes, [](auto& io, auto& r) { EnkoFields(io, r); });
}
void WriteEnko(ByteWriter& out, int32_t v, const TEntJwwEnko& e) {
    WriteFixed(out, v, e, KindEnko, EnkoBytes, [](auto& io, auto& r) { EnkoFields(io, r); });
}

void ReadTen(ByteReader& in, int32_t v, TEntJwwTen& e, double defaultScale) {
    ReadFixed(in, v, e, TenBytes, [](auto& io, auto& r) { TenFields(io, r); });
    if (e.Base.PenStyle == PenStyleCodedPoint) {
        unsigned char buf[TenCodeBytes];
        in.Read(buf, TenCodeBytes);
        FixedIn io{buf};
        TenCodeFields(io, e);
    } else {
        e.Code = 0;
        e.Angle = 0;
        e.Scale = defaultScale;
    }
}
void WriteTen(ByteWriter& out, int32_t v, const TEntJwwTen& e) {
    WriteFixed(out, v, e, KindTen, TenBytes, [](auto& io, auto& r) { TenFields(io, r); });
    if (e.Base.PenStyle == PenStyleCodedPoint) {
        unsigned char buf[TenCodeBytes];
        FixedOut io{buf};
        TenCodeFields(io, e);
        out.Write(buf, TenCodeBytes);
    }
}

void ReadMoji(ByteReader& in, int32_t v, TEntJwwMoji& e) {
    ReadFixed(in, v, e, MojiBytes, [](auto& io, auto& r) { MojiFields(io, r); });
    e.FontName = ReadMojiString(in);
    e.Text = ReadMojiString(in);
}
void WriteMoji(ByteWriter& out, int32_t v, const TEntJwwMoji& e) {
    WriteFixed(out, v, e, KindMoji, MojiBytes, [](auto& io, auto& r) { MojiFields(io, r); });
    WriteJwwString(out, CleanText(e.FontName));
    WriteJwwString(out, CleanText(e.Text));
}

void ReadSunpou(ByteReader& in, int32_t v, TEntJwwSunpou& e) {
    e.Base = ReadEntityHead(in, v);
    ReadSen(in, v, e.DimLine);
    ReadMoji(in, v, e.DimText);
    if (HasSxf(v)) {
        e.SxfMode = in.ReadUInt16();
        ReadSen(in, v, e.AuxLine1);
        ReadSen(in, v, e.AuxLine2);
        for (TEntJwwTen* p : {&e.Point1, &e.Point2, &e.AuxPoint1, &e.AuxPoint2})
            ReadTen(in, v, *p, 0.0);
    } else {
        // Older files have no SXF fields: its records carry the dimension's head.
        e.SxfMode = 0;
        for (TEntJwwSen* l : {&e.AuxLine1, &e.AuxLine2}) {
            *l = TEntJwwSen();
            l->Base = e.Base;
        }
        for (TEntJwwTen* p : {&e.Point1, &e.Point2, &e.AuxPoint1, &e.AuxPoint2}) {
            *p = TEntJwwTen();
            p->Base = e.Base;
            p->Base.PenStyle = 0;
        }
    }
}
void WriteSunpou(ByteWriter& out, int32_t v, const TEntJwwSunpou& e) {
    WriteEntityHead(out, v, e.Base, KindSunpou);
    WriteSen(out, v, e.DimLine);
    WriteMoji(out, v, e.DimText);
    if (HasSxf(v)) {
        out.WriteUInt16(e.SxfMode);
        WriteSen(out, v, e.AuxLine1);
        WriteSen(out, v, e.AuxLine2);
        for (const TEntJwwTen* p : {&e.Point1, &e.Point2, &e.AuxPoint1, &e.AuxPoint2})
            WriteTen(out, v, *p);
    }
}

void ReadSolid(ByteReader& in, int32_t v, TEntJwwSolid& e) {
    ReadFixed(in, v, e, SolidBytes, [](auto& io, auto& r) { SolidFields(io, r); });
    e.Color = e.Base.PenColor == PenColorAnySolid ? in.ReadInt32() : 0;
}
void WriteSolid(ByteWriter& out, int32_t v, const TEntJwwSolid& e) {
    WriteFixed(out, v, e, KindSolid, SolidBytes, [](auto& io, auto& r) { SolidFields(io, r); });
    if (e.Base.PenColor == PenColorAnySolid)
        out.WriteInt32(e.Color);
}

void ReadBlock(ByteReader& in, int32_t v, TEntJwwBlock& e) {
    ReadFixed(in, v, e, BlockBytes, [](auto& io, auto& r) { BlockFields(io, r); });
}
void WriteBlock(ByteWriter& out, int32_t v, const TEntJwwBlock& e, int32_t writtenNumber) {
    TEntJwwBlock w = e;
    w.BlockNumber = writtenNumber;
    WriteFixed(out, v, w, KindBlock, BlockBytes, [](auto& io, auto& r) { BlockFields(io, r); });
}

} // namespace vellimor
