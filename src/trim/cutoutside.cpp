// The trimming pass: block explosion, then every entity of the drawing-order
// list is tested against the paper frame and deleted when it lies entirely
// outside. Deleting keeps the record and turns its order entry into kind 0.
#include "trim/cutoutside.h"

#include <string>

#include "jww/jwwdata.h"

namespace vellimor {

namespace {

struct TPaper {
    double W, H;
};

// Paper codes 0 to 4 (A0 to A4) and 8 to 14 (2A to 5A, 10m, 50m, 100m).
constexpr TPaper PaperTable[] = {
    {1189, 841},  {841, 594},   {594, 420},    {420, 297},     {297, 210},
    {1189, 841},  {1189, 841},  {1189, 841},   {1682, 1189},   {2378, 1682},
    {3364, 2378}, {4756, 3364}, {10000, 7073}, {50000, 35366}, {100000, 70732},
};

void Show(TStatusSink* status, const std::string& text) {
    if (status)
        status->SetStatus(text);
}

bool Outside(const TRect& frame, double x1, double y1, double x2, double y2) {
    return SegmentCode(frame, TPoint{x1, y1}, TPoint{x2, y2}) == 2;
}

double AcrossSize(const TEntJwwMoji& t) {
    return (t.Base.Flags & FlagVerticalText) != 0 ? t.SizeX : t.SizeY;
}

bool TextOutside(const TRect& frame, const TEntJwwMoji& t) {
    const TPoint s{t.StartX, t.StartY}, e{t.EndX, t.EndY};
    if (std::string_view(t.Text).starts_with("^@BM"))
        return ImageOutside(frame, t.Text, AcrossSize(t), s, e) == 2;
    return TextBoxOutside(frame, AcrossSize(t), s, e) == 2;
}

bool DimensionOutside(const TRect& frame, const TEntJwwSunpou& d) {
    const TEntJwwSen& l = d.DimLine;
    const TEntJwwMoji& t = d.DimText;
    if (!Outside(frame, l.StartX, l.StartY, l.EndX, l.EndY))
        return false;
    if (TextBoxOutside(frame, AcrossSize(t), TPoint{t.StartX, t.StartY}, TPoint{t.EndX, t.EndY}) !=
        2)
        return false;
    if (d.SxfMode == 0)
        return true;
    const TEntJwwSen& a1 = d.AuxLine1;
    const TEntJwwSen& a2 = d.AuxLine2;
    return Outside(frame, a1.StartX, a1.StartY, a1.EndX, a1.EndY) &&
           Outside(frame, a2.StartX, a2.StartY, a2.EndX, a2.EndY);
}

// Deletes entry o when the record it names lies outside; an entry naming no
// stored record is left alone (the reader never makes one).
template <class T, class Test>
bool DeleteIfOutside(TEntJwwOrder& o, const std::vector<T>& array, int32_t& count, Test outside) {
    if (size_t(o.Index) >= array.size() || !outside(array[size_t(o.Index)]))
        return false;
    o.Kind = KindNone;
    --count;
    return true;
}

} // namespace

void PaperSizeMM(int32_t code, double& w, double& h) {
    const TPaper p =
        code >= 0 && code < int32_t(std::size(PaperTable)) ? PaperTable[code] : PaperTable[0];
    w = p.W;
    h = p.H;
}

TRect TestFrame(int32_t paperSize) {
    double w = 0, h = 0;
    PaperSizeMM(paperSize, w, h);
    TRect r;
    r.XMin = -w / 2 - 1e-8;
    r.YMin = -h / 2 - 1e-8;
    r.XMax = w / 2 + 1e-8;
    r.YMax = h / 2 + 1e-8;
    return r;
}

TCutSummary CutOutsidePaper(TJwwData& doc, TStatusSink* status) {
    TCutSummary summary;
    summary.EntitiesBefore = doc.EntityCount();
    const int32_t ordersBefore = doc.Header.ObjectCount;

    Show(status, "ブロック分解中です");
    doc.ExplodeBlocks();
    summary.Copies = int64_t(doc.Header.ObjectCount) - ordersBefore;

    const TRect frame = TestFrame(doc.Header.PaperSize);
    const auto line = [&frame](const TEntJwwSen& l) {
        return Outside(frame, l.StartX, l.StartY, l.EndX, l.EndY);
    };
    const auto arc = [&frame](const TEntJwwEnko& a) {
        return ArcOutside(frame, a.FullCircle, TPoint{a.CenterX, a.CenterY}, a.Radius, a.Flatness,
                          a.StartAngle, a.ArcAngle, a.Tilt) == 2;
    };
    const auto point = [&frame](const TEntJwwTen& p) {
        return PointCode(frame, TPoint{p.X, p.Y}) == 2;
    };
    const auto text = [&frame](const TEntJwwMoji& t) { return TextOutside(frame, t); };
    const auto dimension = [&frame](const TEntJwwSunpou& d) { return DimensionOutside(frame, d); };
    const auto solid = [&frame](const TEntJwwSolid& s) { return SolidOutside(frame, s) == 2; };

    const int32_t n = doc.Header.ObjectCount;
    const std::string total = std::to_string(n);
    for (int32_t i = 0; i < n; ++i) {
        if (i % 100 == 0)
            Show(status, "ファイル変換中です（" + std::to_string(i + 1) + "／" + total + "）");
        if (size_t(i) >= doc.Orders.size())
            continue;
        TEntJwwOrder& o = doc.Orders[size_t(i)];
        if (o.Index < 0 || o.Kind <= KindNone || o.Kind > KindBlock)
            continue;
        bool deleted = false;
        switch (o.Kind) {
        case KindSen:
            deleted = DeleteIfOutside(o, doc.Lines, doc.LineCount, line);
            break;
        case KindEnko:
            deleted = DeleteIfOutside(o, doc.Arcs, doc.ArcCount, arc);
            break;
        case KindTen:
            deleted = DeleteIfOutside(o, doc.Points, doc.PointCount, point);
            break;
        case KindMoji:
            deleted = DeleteIfOutside(o, doc.Texts, doc.TextCount, text);
            break;
        case KindSunpou:
            deleted = DeleteIfOutside(o, doc.Dimensions, doc.DimensionCount, dimension);
            break;
        case KindSolid:
            deleted = DeleteIfOutside(o, doc.Solids, doc.SolidCount, solid);
            break;
        case KindBlock: // an insert the explosion left behind
            o.Kind = KindNone;
            break;
        }
        if (deleted)
            ++summary.Deleted;
    }
    doc.InsertCount = 0;
    summary.Kept = doc.EntityCount();
    return summary;
}

} // namespace vellimor
