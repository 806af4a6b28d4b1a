// The trimming pass: after the block explosion, deletes every entity that
// lies entirely outside the paper frame of the drawing's paper size.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "blocks/explode.h"
#include "document/records.h"
#include "document/status.h"
#include "document/statussink.h"
#include "geometry/clip.h"

namespace vellimor {

class TJwwData;

// One entry deleted by the pass: its position in the drawing-order list and
// the entry as it was.
struct TDeletedEntry {
    int32_t Position = 0;
    TEntJwwOrder Entry;
};

// The figures of one entity kind in a pass: Before live in the drawing as
// loaded, Copies appended by dissolving inserts, Deleted as outside the
// paper, Kept live afterwards (Before + Copies - Deleted, or Before when the
// pass could not be done).
struct TKindFigures {
    int64_t Before = 0;
    int64_t Copies = 0;
    int64_t Deleted = 0;
    int64_t Kept = 0;
};

// Everything a pass did, by kind and in total.
struct TCutFigures {
    // By kind code; KindNone stays zero, KindBlock holds the inserts (Before
    // only: they are dissolved, never kept).
    std::array<TKindFigures, KindBlock + 1> Kinds{};
    int64_t InsertsDissolved = 0; // placements dissolved, nested ones included
    int64_t ImagesBefore = 0;     // bound images of the drawing as loaded
    int64_t ImagesKept = 0;       // those a save writes after the pass

    // The sum of one figure over the six plain kinds (lines to solids).
    int64_t Total(int64_t TKindFigures::*figure) const;
    int64_t ImagesDropped() const { return ImagesBefore - ImagesKept; }
};

// What the explosion and the pass did, for summaries. When Status failed (the
// block explosion could not be done) the drawing was left as it was and
// nothing was deleted.
struct [[nodiscard]] TCutSummary {
    TStatus Status;
    int64_t EntitiesBefore = 0; // live entities after loading (inserts included)
    int64_t Copies = 0;         // entities appended by the block explosion
    int64_t Deleted = 0;        // entities deleted as outside (inserts not included)
    int64_t Kept = 0;           // live entities left
    TCutFigures Figures;
    // The drawing-order entries the pass deleted, with the kind they had, in
    // drawing order; Orders[i] of such an entry is kind 0 now.
    std::vector<TDeletedEntry> DeletedEntries;
};

// Width and height in millimetres of a paper size code (A0 for unknown codes).
void PaperSizeMM(int32_t code, double& w, double& h);
// The paper frame grown by 1e-8 on every side.
TRect TestFrame(int32_t paperSize);

// The pass on doc right after its blocks were dissolved (explosion is what
// ExplodeBlocks answered): every live entity lying entirely outside the paper
// frame is deleted, except the settings texts among the drawing's own
// entries (IsSettingsText), which stay and count as kept; the summary holds
// the explosion's figures beside the pass's own. After a failed explosion
// nothing is tested or deleted.
TCutSummary CutOutsidePaper(TJwwData& doc, const TExplosion& explosion, TStatusSink* status);

// Shape tests: Outside when the shape lies entirely outside the frame, else
// Inside (never Crossing).
TFrameTest ArcOutside(const TRect& frame, int32_t fullCircle, TPoint center, double radius,
                      double flatness, double startAngle, double arcAngle, double tilt);
TFrameTest TextBoxOutside(const TRect& frame, double across, TPoint start, TPoint end);
TFrameTest ImageOutside(const TRect& frame, const TJwwText& text, double across, TPoint start,
                        TPoint end);
// A solid by the rules of its pen style: quadrilaterals by their edges, arc
// solids (styles 101 and above) by their arcs and straight edges.
TFrameTest SolidOutside(const TRect& frame, const TEntJwwSolid& e);

// An ellipse of the shape tests. At(t) is the point (r cos t, r f sin t)
// turned by the tilt about the origin exactly as RotateX and RotateY turn it,
// then moved to the centre.
struct TEllipse {
    TEllipse(TPoint center, double radius, double flatness, double tilt);
    TPoint At(double t) const;

    TPoint Center;
    double Radius, Flatness;
    long double CosTilt, SinTilt;
};

} // namespace vellimor
