// The header section: one field list, walked by a reading and by a writing
// transfer, so that the two sides cannot drift apart. The writer's few
// substitutions are made in the writing transfer or marked at the field.

#include <cstring>

#include "document/jwwdata.h"
#include "jww/bytestream.h"
#include "jww/headersection.h"
#include "jww/jwwstring.h"
#include "jww/jwwversion.h"
#include "text/textrules.h"

namespace vellimor {

namespace {

// Mirrors HeaderOut method for method, so TransferHeaderBlocks compiles against either class. Here
// each call takes the field by non-const reference and overwrites it with the next value from the
// stream. The order of calls is therefore the file layout.
class HeaderIn {
  public:
    static constexpr bool Reading = true;
    explicit HeaderIn(ByteReader& in) : In(in) {}
    void Int(int32_t& v) { v = In.ReadInt32(); }
    void Real(double& v) { v = In.ReadReal(); }
    template <std::size_t N> void Ints(std::array<int32_t, N>& a) {
        for (auto& v : a)
            Int(v);
    }
    template <std::size_t N> void Reals(std::array<double, N>& a) {
        for (auto& v : a)
            Real(v);
    }
    // Counts in 32-bit words, not bytes: Reserved(14) passes over 56 bytes. The content is
    // dropped, and the writing side puts zeros there.
    void Reserved(int words) { In.Skip(std::size_t(words) * 4); }
    void Name(TJwwText& s) { s = ReadJwwName(In); }

    ByteReader& In;
};

class HeaderOut {
  public:
    static constexpr bool Reading = false;
    HeaderOut(ByteWriter& out, TTextForm form) : Out(out), Form(form) {}
    void Int(const int32_t& v) { Out.WriteInt32(v); }
    void Real(const double& v) { Out.WriteReal(v); }
    template <std::size_t N> void Ints(const std::array<int32_t, N>& a) {
        for (auto v : a)
            Int(v);
    }
    template <std::size_t N> void Reals(const std::array<double, N>& a) {
        for (auto v : a)
            Real(v);
    }
    void Reserved(int words) {
        for (int i = 0; i < words; ++i)
            Out.WriteInt32(0);
    }
    // Names are cleaned on the way out, while reading stores what ReadJwwName returns. The memo
    // does not pass through here, so WriteHeader writes it uncleaned.
    void Name(const TJwwText& s) { WriteJwwString(Out, CleanText(s)); }
    // A name the writer puts in place of the drawing's own: prefix + i, in
    // the drawing's form.
    TJwwText Substitute(const char* prefix, int i) const {
        return TJwwText::Ascii(prefix + std::to_string(i), Form);
    }

    ByteWriter& Out;
    TTextForm Form;
};

// Name of a ColorsEx or LineTypesEx entry as written: cleaned, and replaced by
// prefix + i when nothing visible is left.
TJwwText ExName(const HeaderOut& io, const TJwwText& name, const char* prefix, int i) {
    TJwwText cleaned = CleanText(name);
    // The space-free copy serves only this test; a name with visible characters is returned with
    // its spaces. A name of blanks at entry 5 with prefix "Color_" becomes "Color_5".
    if (DeleteSpaces(cleaned).IsEmpty())
        return io.Substitute(prefix, i);
    return cleaned;
}

// A LineTypesEx entry 17..32 with a segment count the format does not allow
// is written as a plain dashed replacement.
bool ReplacesLineTypeEx(const TEntJwwLineTypeExNo& e, int i) {
    // Entries 0 to 16 are never replaced, whatever their count. With a segment count of 3, entry
    // 20 is replaced and entry 10 is written as it stands.
    return i >= 17 && !(e.SegmentCount == 2 || e.SegmentCount == 4 || e.SegmentCount == 6 ||
                        e.SegmentCount == 8);
}

// The plain dashed line type written in place of such an entry.
const TEntJwwLineTypeExNo& LineTypeExReplacement() {
    static const TEntJwwLineTypeExNo Replacement = [] {
        TEntJwwLineTypeExNo r;
        r.Pattern = int32_t(0xC3C3C3C3u);
        r.UnitDots = 8;
        r.Pitch = 1;
        r.PrintPitch = 8;
        r.SegmentCount = 2;
        r.Pitches = {1.0, 1.0};
        return r;
    }();
    return Replacement;
}

// Each Transfer... below walks one stretch of the header's fields in file
// order, reading them into the document (IO is HeaderIn) or writing them
// from it (IO is HeaderOut, Doc const); v is the file's version.

// Block 2: paper, layer groups and layers, print and scale-mark settings.
template <class IO, class Doc> void TransferPaperAndLayers(IO& io, Doc& d, int32_t v) {
    auto& h = d.Header;
    io.Int(h.PaperSize);
    io.Int(h.WriteLayerGroup);
    for (int g = 0; g < 16; ++g) {
        auto& grp = d.LayerGroups[g];
        io.Int(grp.State);
        io.Int(grp.WriteLayer);
        io.Real(grp.Scale);
        io.Int(grp.Protect);
        for (int l = 0; l < 16; ++l) {
            auto& lay = d.Layers[g * 16 + l];
            io.Int(lay.State);
            io.Int(lay.Protect);
        }
    }
    io.Reserved(14);
    io.Ints(h.DimensionSettings);
    io.Reserved(1);
    if constexpr (IO::Reading) {
        io.Int(h.MaxLineWidth);
    } else {
        int32_t w = h.MaxLineWidth;
        if (HasMaxLineWidthFloor(v) && w < MaxLineWidthFloor)
            w = MaxLineWidthFloor;
        io.Int(w);
    }
    io.Real(h.PrintOriginX);
    io.Real(h.PrintOriginY);
    io.Real(h.PrintScale);
    io.Int(h.PrintRotation);
    io.Int(h.ScaleMarkMode);
    io.Real(h.ScaleMarkMinDots);
    io.Real(h.ScaleMarkStepX);
    io.Real(h.ScaleMarkStepY);
    io.Real(h.ScaleMarkBaseX);
    io.Real(h.ScaleMarkBaseY);
    for (int i = 0; i < 256; ++i)
        io.Name(d.Layers[i].Name);
    for (int g = 0; g < 16; ++g)
        io.Name(d.LayerGroups[g].Name);
}

// Block 3: sun shadow.
template <class IO, class Doc> void TransferSunShadow(IO& io, Doc& d, int32_t v) {
    auto& h = d.Header;
    io.Real(h.ShadowLevel);
    io.Real(h.ShadowLatitude);
    io.Int(h.ShadowHours);
    io.Real(h.WallShadowLevel);
    if (HasSkyChart(v)) {
        io.Real(h.SkyChartLevel);
        io.Real(h.SkyChartRadius);
    }
}

// Block 4: view and zoom marks.
template <class IO, class Doc> void TransferViewAndZoomMarks(IO& io, Doc& d, int32_t v) {
    auto& h = d.Header;
    io.Int(h.Unit25D);
    io.Real(h.ViewScale);
    io.Real(h.ViewOriginX);
    io.Real(h.ViewOriginY);
    io.Real(h.RangeScale);
    io.Real(h.RangeOriginX);
    io.Real(h.RangeOriginY);
    if (HasEightZoomMarks(v)) {
        for (int n = 0; n < 8; ++n) {
            io.Real(h.ZoomScale[n]);
            io.Real(h.ZoomOriginX[n]);
            io.Real(h.ZoomOriginY[n]);
            io.Int(h.ZoomLayerGroup[n]);
        }
        io.Reals(h.ReservedRealsA);
        io.Int(h.ReservedIntA);
        io.Reals(h.ReservedRealsB);
        io.Int(h.ReservedIntB);
    } else {
        for (int n = 0; n < 4; ++n) {
            io.Real(h.ZoomScale[n]);
            io.Real(h.ZoomOriginX[n]);
            io.Real(h.ZoomOriginY[n]);
        }
    }
}

// Block 5, first stretch: multi-line spacings, pens and line types.
template <class IO, class Doc> void TransferPensAndLineTypes(IO& io, Doc& d) {
    auto& h = d.Header;
    io.Reals(h.MultiLineSpacings);
    io.Real(h.MultiLineEnd);
    for (auto& p : d.PenColors) {
        io.Int(p.Color);
        io.Int(p.Width);
    }
    for (auto& p : d.PenColors) {
        io.Int(p.PrintColor);
        io.Int(p.PrintWidth);
        io.Real(p.PointRadius);
    }
    for (auto& t : d.LineTypes) {
        io.Int(t.Pattern);
        io.Int(t.UnitDots);
        io.Int(t.Pitch);
        io.Int(t.PrintPitch);
    }
    for (auto& t : d.RandomLines) {
        io.Int(t.Pattern);
        io.Int(t.Amplitude);
        io.Int(t.Pitch);
        io.Int(t.PrintAmplitude);
        io.Int(t.PrintPitch);
    }
    for (auto& t : d.DoubleLineTypes) {
        io.Int(t.Pattern);
        io.Int(t.UnitDots);
        io.Int(t.Pitch);
        io.Int(t.PrintPitch);
    }
}

// Block 5, second stretch: the switches, the print word and what later
// versions added.
template <class IO, class Doc> void TransferSwitches(IO& io, Doc& d, int32_t v) {
    auto& h = d.Header;
    io.Ints(h.DrawSwitches);
    // The display-only-layer print word: units and tens are kept apart.
    if constexpr (IO::Reading) {
        int32_t w = 0;
        io.Int(w);
        h.PrintSwitchUnits = w % 10;
        h.PrintSwitchTens = w / 10;
    } else {
        int32_t w = h.PrintSwitchUnits;
        if (HasPrintWordTens(v))
            w = h.PrintSwitchTens > 0 ? h.PrintSwitchUnits + 10 * h.PrintSwitchTens
                                      : h.PrintSwitchUnits + 10;
        io.Int(w);
    }
    if (HasEditTime(v)) {
        io.Int(h.EditTime);
        io.Ints(h.View25DInts);
        io.Reals(h.View25DReals);
    }
    if (HasLastSizes(v)) {
        io.Real(h.LastLineLength);
        io.Real(h.LastBoxWidth);
        io.Real(h.LastBoxHeight);
        io.Real(h.LastCircleRadius);
    }
    if (HasSolidColor(v)) {
        io.Int(h.SolidColorMode);
        io.Int(h.SolidColor);
    }
}

// Block 6, first stretch: the extended (SXF) colours.
template <class IO, class Doc> void TransferSxfColours(IO& io, Doc& d) {
    for (auto& c : d.ColorsEx) {
        io.Int(c.Color);
        io.Int(c.Width);
    }
    for (int i = 0; i < 257; ++i) {
        auto& c = d.ColorsEx[i];
        if constexpr (IO::Reading) {
            io.Name(c.Name);
            io.Int(c.PrintColor);
        } else {
            WriteJwwString(io.Out, ExName(io, c.Name, "Color_", i));
            io.Int(i <= 16 ? c.PrintColor : c.Color);
        }
        io.Int(c.PrintWidth);
        io.Real(c.PointRadius);
    }
}

// Block 6, second stretch: the extended (SXF) line types.
template <class IO, class Doc> void TransferSxfLineTypes(IO& io, Doc& d) {
    for (int i = 0; i < 33; ++i) {
        auto& t = d.LineTypesEx[i];
        if constexpr (IO::Reading) {
            io.Int(t.Pattern);
            io.Int(t.UnitDots);
            io.Int(t.Pitch);
            io.Int(t.PrintPitch);
        } else {
            const auto& w = ReplacesLineTypeEx(t, i) ? LineTypeExReplacement() : t;
            io.Int(w.Pattern == 0 ? -1 : w.Pattern);
            io.Int(w.UnitDots);
            io.Int(w.Pitch);
            io.Int(w.PrintPitch);
        }
    }
    for (int i = 0; i < 33; ++i) {
        auto& t = d.LineTypesEx[i];
        if constexpr (IO::Reading) {
            io.Name(t.Name);
            io.Int(t.SegmentCount);
            io.Reals(t.Pitches);
        } else {
            bool replaced = ReplacesLineTypeEx(t, i);
            const auto& w = replaced ? LineTypeExReplacement() : t;
            WriteJwwString(io.Out,
                           replaced ? io.Substitute("LType_", i) : ExName(io, t.Name, "LType_", i));
            io.Int(w.SegmentCount);
            io.Reals(w.Pitches);
        }
    }
}

// Block 7: text settings.
template <class IO, class Doc> void TransferTextSettings(IO& io, Doc& d) {
    auto& h = d.Header;
    for (auto& k : d.TextKinds) {
        io.Real(k.Width);
        io.Real(k.Height);
        io.Real(k.Spacing);
        io.Int(k.Color);
    }
    io.Real(h.CurTextWidth);
    io.Real(h.CurTextHeight);
    io.Real(h.CurTextSpacing);
    io.Int(h.CurTextColor);
    io.Int(h.CurTextKind);
    io.Real(h.TextArrangeLineSpacing);
    io.Real(h.TextArrangeCount);
    io.Int(h.TextBaseShiftOn);
    io.Reals(h.TextBaseShiftX);
    io.Reals(h.TextBaseShiftY);
}

// Blocks 2 to 7; block 1 (signature, version, memo) is handled by the callers.
template <class IO, class Doc> void TransferHeaderBlocks(IO& io, Doc& d, int32_t v) {
    TransferPaperAndLayers(io, d, v);
    TransferSunShadow(io, d, v);
    TransferViewAndZoomMarks(io, d, v);
    TransferPensAndLineTypes(io, d);
    TransferSwitches(io, d, v);
    if (HasSxf(v)) {
        TransferSxfColours(io, d);
        TransferSxfLineTypes(io, d);
    }
    TransferTextSettings(io, d);
}

} // namespace

void ReadHeader(ByteReader& in, TJwwData& doc) {
    char sig[8];
    in.Read(sig, 8);
    // The length is given because sig has no terminating zero. The bytes are stored as read and
    // not compared with JwwSignature here.
    doc.Header.Signature.assign(sig, 8);
    doc.Header.Version = in.ReadInt32();
    // Returns without an error, leaving the memo and all blocks as they were; the caller can tell
    // from Header.Version.
    if (doc.Header.Version < MinJwwVersion)
        return;
    doc.Header.Memo = ReadJwwString(in);
    HeaderIn io(in);
    TransferHeaderBlocks(io, doc, doc.Header.Version);
}

void WriteHeader(ByteWriter& out, const TJwwData& doc, int32_t version) {
    if (version < MinJwwVersion)
        throw TJwwWriteError(TPhrase(TMessage::WriteVersion, {std::to_string(version)}));
    out.Write(JwwSignature.data(), JwwSignature.size());
    out.WriteInt32(version);
    WriteJwwString(out, doc.Header.Memo);
    HeaderOut io(out, doc.TextForm());
    TransferHeaderBlocks(io, doc, version);
}

} // namespace vellimor
