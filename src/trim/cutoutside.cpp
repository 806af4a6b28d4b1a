// The trimming pass: block explosion, then every entity of the drawing-order
// list is tested against the paper frame and deleted when it lies entirely
// outside. Deleting keeps the record and turns its order entry into kind 0.
#include "trim/cutoutside.h"

#include <string>

#include "blocks/explode.h"
#include "document/imagetext.h"
#include "document/jwwdata.h"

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

bool TextOutside(const TRect& frame, const TEntJwwMoji& t) {
    const TPoint s{t.StartX, t.StartY}, e{t.EndX, t.EndY};
    if (IsImageText(t.Text))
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

TCutSummary CutOutsidePaper(TJwwData& doc, TStatusSink* status, int64_t explodeMemoryLimit) {
    TCutSummary summary;
    summary.EntitiesBefore = doc.EntityCount();
    const int32_t ordersBefore = doc.ObjectCount();

    Show(status, "ブロック分解中です");
    summary.Status = ExplodeBlocks(doc, explodeMemoryLimit);
    if (!summary.Status) {
        summary.Kept = doc.EntityCount();
        return summary;
    }
    summary.Copies = int64_t(doc.ObjectCount()) - ordersBefore;

    const TRect frame = TestFrame(doc.Header.PaperSize);
    const int32_t n = doc.ObjectCount();
    const std::string total = std::to_string(n);
    for (int32_t i = 0; i < n; ++i) {
        if (i % 100 == 0)
            Show(status, "ファイル変換中です（" + std::to_string(i + 1) + "／" + total + "）");
        const TEntJwwOrder o = doc.Orders()[size_t(i)];
        const auto k = size_t(o.Index);
        bool outside = false;
        switch (o.Kind) {
        case KindSen: {
            const TEntJwwSen& l = doc.Lines()[k];
            outside = Outside(frame, l.StartX, l.StartY, l.EndX, l.EndY);
            break;
        }
        case KindEnko: {
            const TEntJwwEnko& a = doc.Arcs()[k];
            outside = ArcOutside(frame, a.FullCircle, TPoint{a.CenterX, a.CenterY}, a.Radius,
                                 a.Flatness, a.StartAngle, a.ArcAngle, a.Tilt) == 2;
            break;
        }
        case KindTen:
            outside = PointCode(frame, TPoint{doc.Points()[k].X, doc.Points()[k].Y}) == 2;
            break;
        case KindMoji:
            outside = TextOutside(frame, doc.Texts()[k]);
            break;
        case KindSunpou:
            outside = DimensionOutside(frame, doc.Dimensions()[k]);
            break;
        case KindSolid:
            outside = SolidOutside(frame, doc.Solids()[k]) == 2;
            break;
        default:
            continue;
        }
        if (outside) {
            doc.DeleteEntry(size_t(i));
            ++summary.Deleted;
        }
    }
    summary.Kept = doc.EntityCount();
    return summary;
}

} // namespace vellimor
