// The trimming pass: after the block explosion, every entity of the
// drawing-order list is tested against the paper frame and deleted when it
// lies entirely outside, except the drawing's own settings texts, which are
// not drawing content and stay wherever they lie. Deleting keeps the record
// and turns its order entry into kind 0.
#include "trim/cutoutside.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "document/boundimages.h"
#include "document/imagetext.h"
#include "document/jwwdata.h"
#include "document/referencedimages.h"
#include "document/settingstexts.h"
#include "messages/messages.h"
#include "parallel/parallelfor.h"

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

bool LineOutside(const TRect& frame, const TEntJwwSen& l) {
    return SegmentOutside(frame, TPoint{l.StartX, l.StartY}, TPoint{l.EndX, l.EndY});
}

bool TextOutside(const TRect& frame, const TEntJwwMoji& t) {
    const TPoint s{t.StartX, t.StartY}, e{t.EndX, t.EndY};
    if (IsImageText(t.Text))
        return ImageOutside(frame, t.Text, AcrossSize(t), s, e) == TFrameTest::Outside;
    return TextBoxOutside(frame, AcrossSize(t), s, e) == TFrameTest::Outside;
}

bool DimensionOutside(const TRect& frame, const TEntJwwSunpou& d) {
    const TEntJwwMoji& t = d.DimText;
    if (!LineOutside(frame, d.DimLine))
        return false;
    if (TextBoxOutside(frame, AcrossSize(t), TPoint{t.StartX, t.StartY}, TPoint{t.EndX, t.EndY}) !=
        TFrameTest::Outside)
        return false;
    if (d.SxfMode == 0)
        return true;
    return LineOutside(frame, d.AuxLine1) && LineOutside(frame, d.AuxLine2);
}

// Whether the entity of order entry o lies entirely outside the frame
// (false for an entry that stands for nothing).
bool EntryOutside(const TJwwData& doc, const TRect& frame, TEntJwwOrder o) {
    const auto k = size_t(o.Index);
    switch (o.Kind) {
    case KindSen:
        return LineOutside(frame, doc.Lines()[k]);
    case KindEnko: {
        const TEntJwwEnko& a = doc.Arcs()[k];
        return ArcOutside(frame, a.FullCircle, TPoint{a.CenterX, a.CenterY}, a.Radius, a.Flatness,
                          a.StartAngle, a.ArcAngle, a.Tilt) == TFrameTest::Outside;
    }
    case KindTen:
        return PointCode(frame, TPoint{doc.Points()[k].X, doc.Points()[k].Y}) ==
               TFrameTest::Outside;
    case KindMoji:
        return TextOutside(frame, doc.Texts()[k]);
    case KindSunpou:
        return DimensionOutside(frame, doc.Dimensions()[k]);
    case KindSolid:
        return SolidOutside(frame, doc.Solids()[k]) == TFrameTest::Outside;
    default:
        return false;
    }
}

// Whether the entry at position i of the drawing order is to be deleted: it
// lies entirely outside the frame and is not one of the settings texts among
// the drawing's own entries (the first own of the list; the copies the
// explosion appended come behind them and are drawing content).
bool EntryDeleted(const TJwwData& doc, const TRect& frame, std::size_t i, std::size_t own) {
    const TEntJwwOrder o = doc.Orders()[i];
    if (!EntryOutside(doc, frame, o))
        return false;
    return !(i < own && o.Kind == KindMoji &&
             IsSettingsText(doc, doc.Texts()[std::size_t(o.Index)]));
}

// Entries per piece of work handed to a thread, a whole number of the words
// that hold one bit per entry.
constexpr std::size_t WordBits = 64;
constexpr std::size_t PieceEntries = 4096;
static_assert(PieceEntries % WordBits == 0);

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

int64_t TCutFigures::Total(int64_t TKindFigures::*figure) const {
    int64_t sum = 0;
    for (int kind = KindSen; kind <= KindSolid; ++kind)
        sum += Kinds[std::size_t(kind)].*figure;
    return sum;
}

namespace {

// Fills the kept figures and the totals from the document as it is now.
void CloseFigures(const TJwwData& doc, TCutSummary& summary) {
    TCutFigures& f = summary.Figures;
    for (int kind = KindSen; kind <= KindSolid; ++kind)
        f.Kinds[std::size_t(kind)].Kept = doc.CountOf(kind);
    const std::vector<bool> images = ReferencedImages(doc);
    f.ImagesKept = std::count(images.begin(), images.end(), true);
    summary.Kept = doc.EntityCount();
}

} // namespace

TCutSummary CutOutsidePaper(TJwwData& doc, const TExplosion& explosion, TStatusSink* status) {
    TCutSummary summary;
    TCutFigures& figures = summary.Figures;
    for (int kind = KindSen; kind <= KindBlock; ++kind) {
        const int32_t before = explosion.Before.Counts[std::size_t(kind)];
        figures.Kinds[std::size_t(kind)].Before = before;
        summary.EntitiesBefore += before;
    }
    // The explosion leaves the bound images as they are.
    figures.ImagesBefore = int64_t(doc.BoundImages.size());
    figures.InsertsDissolved = explosion.Dissolved;
    summary.Status = explosion.Status;
    if (!summary.Status) {
        CloseFigures(doc, summary);
        return summary;
    }
    summary.Copies = int64_t(doc.ObjectCount()) - int64_t(explosion.Before.Sizes[0]);
    for (int kind = KindSen; kind <= KindSolid; ++kind) {
        TKindFigures& k = figures.Kinds[std::size_t(kind)];
        k.Copies = doc.CountOf(kind) - k.Before;
    }

    const TRect frame = TestFrame(doc.Header.PaperSize);
    const auto n = std::size_t(doc.ObjectCount());
    const std::size_t own = explosion.Before.Sizes[0];
    const std::string total = std::to_string(n);
    // The tests of all entries run on the worker threads in one go, since
    // starting the threads costs more than testing a few hundred thousand
    // lines. Each entry's answer is one bit, and each piece of work sets
    // whole words of its own; the status texts and the deletions then
    // follow in drawing order.
    std::vector<uint64_t> outside((n + WordBits - 1) / WordBits);
    ParallelFor(n, PieceEntries, [&](std::size_t b, std::size_t e) {
        for (std::size_t w = b / WordBits; w * WordBits < e; ++w) {
            uint64_t bits = 0;
            const std::size_t end = std::min(e, (w + 1) * WordBits);
            for (std::size_t j = w * WordBits; j < end; ++j)
                bits |= uint64_t(EntryDeleted(doc, frame, j, own)) << (j % WordBits);
            outside[w] = bits;
        }
    });
    for (std::size_t w = 0; w < outside.size(); ++w) {
        const std::size_t first = w * WordBits, end = std::min(n, first + WordBits);
        // A text for every hundredth entry, made only for a sink that shows it.
        for (std::size_t i = (first + 99) / 100 * 100; status && i < end; i += 100)
            Show(status, Message(TMessage::StatusTrimming, {std::to_string(i + 1), total}));
        for (uint64_t bits = outside[w]; bits != 0; bits &= bits - 1) {
            const std::size_t i = first + std::size_t(std::countr_zero(bits));
            const TEntJwwOrder o = doc.Orders()[i];
            doc.DeleteEntry(i);
            ++summary.Deleted;
            ++figures.Kinds[size_t(o.Kind)].Deleted;
            summary.DeletedEntries.push_back(TDeletedEntry{int32_t(i), o});
        }
    }
    CloseFigures(doc, summary);
    return summary;
}

} // namespace vellimor
