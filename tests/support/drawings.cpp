/*
 * Builds whole drawings and single records in memory for the tests, and turns drawings into bytes
 * and back. A test usually starts with MakeDrawing, which clears the document, then appends
 * records that the small makers return by value. Dimension is put together from Line, Text and
 * Point, and Head gives the entity makers their common fields. Tree and Saved record a failure as
 * a test failure and still return, while Loaded hands its status to the caller. StringField and
 * WithMemoField work on raw bytes, so a test can feed the reader a memo field that our writer did
 * not make.
 */
#include "support/drawings.h"

#include "support/testsupport.h"

namespace vellimor::test {

// Clears doc first, so anything appended earlier is lost: call this before adding entities or
// block definitions. The loops index the tables without resizing them and rely on their full size
// after Clear, for example 16 groups, 256 layers and 257 colours.
void MakeDrawing(TJwwData& doc, int32_t version, int32_t paperSize) {
    doc.Clear();
    auto& h = doc.Header;
    h.Signature = "JwwData.";
    h.Version = version;
    h.Memo = "memo\r\n";
    h.PaperSize = paperSize;
    h.WriteLayerGroup = 3;
    h.DimensionSettings = {1, 2, 3, 4, 5};
    h.MaxLineWidth = -100;
    h.PrintOriginX = 1.5;
    h.PrintOriginY = -2.5;
    h.PrintScale = 0.75;
    h.PrintRotation = 1;
    h.ScaleMarkMode = 2;
    h.ScaleMarkMinDots = 3.0;
    h.ScaleMarkStepX = 10;
    h.ScaleMarkStepY = 20;
    h.ScaleMarkBaseX = 0.25;
    h.ScaleMarkBaseY = 0.5;
    h.ShadowLevel = 4;
    h.ShadowLatitude = 35.5;
    h.ShadowHours = 7;
    h.WallShadowLevel = 1.25;
    h.SkyChartLevel = 2.5;
    h.SkyChartRadius = 100;
    h.Unit25D = 1;
    h.ViewScale = 2;
    h.ViewOriginX = 11;
    h.ViewOriginY = 12;
    h.RangeScale = 3;
    h.RangeOriginX = 13;
    h.RangeOriginY = 14;
    // Scale and origins differ in every slot, so a swap shows: slot 3 gets scale 4 and origin
    // (30.5, -30.5).
    for (int n = 0; n < 8; ++n) {
        h.ZoomScale[n] = 1 + n;
        h.ZoomOriginX[n] = 10 * n + 0.5;
        h.ZoomOriginY[n] = -10 * n - 0.5;
        h.ZoomLayerGroup[n] = n;
    }
    h.ReservedRealsA = {0.1, 0.2, 0.3};
    h.ReservedIntA = 41;
    h.ReservedRealsB = {0.4, 0.5, 0.6};
    h.ReservedIntB = 42;
    for (int i = 0; i < 10; ++i) {
        h.MultiLineSpacings[i] = i * 1.5;
        h.DrawSwitches[i] = i * 3;
    }
    h.MultiLineEnd = 9.5;
    h.PrintSwitchUnits = 3;
    h.PrintSwitchTens = 2;
    h.EditTime = 12345;
    h.View25DInts = {1, 2, 3, 4};
    h.View25DReals = {0.5, 1.5, 2.5, 3.5, 4.5};
    h.LastLineLength = 100;
    h.LastBoxWidth = 200;
    h.LastBoxHeight = 300;
    h.LastCircleRadius = 50;
    h.SolidColorMode = 1;
    h.SolidColor = 0x00FF00;
    h.CurTextWidth = 3.5;
    h.CurTextHeight = 3.5;
    h.CurTextSpacing = 0.5;
    h.CurTextColor = 2;
    h.CurTextKind = 3;
    h.TextArrangeLineSpacing = 1.2;
    h.TextArrangeCount = 10;
    h.TextBaseShiftOn = 1;
    h.TextBaseShiftX = {0.1, 0.2, 0.3};
    h.TextBaseShiftY = {0.4, 0.5, 0.6};
    for (int g = 0; g < 16; ++g) {
        auto& grp = doc.LayerGroups[g];
        grp.State = 2;
        grp.WriteLayer = g % 16;
        grp.Scale = 50 + g;
        grp.Protect = g & 1;
        grp.Name = "G" + std::to_string(g);
        for (int l = 0; l < 16; ++l) {
            // Layers lie in one flat table, sixteen to a group: layer 5 of group 2 is entry 37.
            auto& lay = doc.Layers[g * 16 + l];
            lay.State = 1 + (l & 1);
            // Protect takes the values 0 and 2 here, not 0 and 1, and changes every two layers
            // while State changes at each one.
            lay.Protect = l & 2;
            // Layers 0, 3, 6, 9, 12 and 15 stay unnamed so that empty names are covered too; layer
            // 4 of group 2 is "L2-4".
            lay.Name = (l % 3 == 0) ? "" : "L" + std::to_string(g) + "-" + std::to_string(l);
        }
    }
    for (int i = 0; i < 10; ++i) {
        auto& p = doc.PenColors[i];
        p.Color = 0x010101 * i;
        p.Width = i;
        p.PrintColor = 0x020202 * i;
        p.PrintWidth = 2 * i;
        p.PointRadius = 0.1 * i;
        auto& k = doc.TextKinds[i];
        k.Width = 1 + i;
        k.Height = 1.5 + i;
        k.Spacing = 0.25 * i;
        // Stays within 1 to 9: entry 8 gets 9 and entry 9 wraps to 1.
        k.Color = i % 9 + 1;
    }
    // The shift is done unsigned so that zeros come in from the left: entry 1 is 0x78787878. The
    // explicit cast is needed because braces do not allow a narrowing conversion.
    for (int i = 0; i < 8; ++i)
        doc.LineTypes[i] = {int32_t(0xF0F0F0F0u >> i), 8 + i, 1 + i, 2 + i};
    for (int i = 0; i < 5; ++i)
        doc.RandomLines[i] = {i + 1, 2 * i, 3 * i, 4 * i, 5 * i};
    for (int i = 0; i < 4; ++i)
        doc.DoubleLineTypes[i] = {int32_t(0x0F0F0F0Fu << i), 16, 2, 4};
    for (int i = 0; i < 257; ++i) {
        auto& c = doc.ColorsEx[i];
        c.Color = 0x000100 * i;
        c.Width = i % 7;
        c.Name = "Color_" + std::to_string(i);
        // Entry 16 has colour 0x001000 and print colour 0x100000; from entry 17 on the two are
        // equal, there 0x001100.
        c.PrintColor = i <= 16 ? 0x010000 * i : c.Color;
        c.PrintWidth = i % 5;
        c.PointRadius = 0.01 * i;
    }
    for (int i = 0; i < 33; ++i) {
        auto& t = doc.LineTypesEx[i];
        t.Pattern = i + 1;
        t.UnitDots = 8;
        t.Pitch = 1 + i % 3;
        t.PrintPitch = 8;
        t.Name = "LType_" + std::to_string(i);
        // Gives 2, 4, 6 or 8, within the ten pitches. Entry 1 has four, with pitches 1 to 4 and
        // then six zeros.
        t.SegmentCount = 2 + 2 * (i % 4);
        for (int k = 0; k < 10; ++k)
            t.Pitches[k] = k < t.SegmentCount ? 1.0 + k : 0.0;
    }
}

TEntJwwBase Head(int kind, uint16_t layer, uint16_t group) {
    TEntJwwBase b;
    b.Group = 7;
    // Points get style 1, solids and blocks 0, and the other kinds 2. Callers that need another
    // style set it after Head.
    b.PenStyle = kind == KindTen ? 1 : (kind == KindSolid || kind == KindBlock ? 0 : 2);
    b.PenColor = 3;
    b.PenWidth = 5;
    b.Layer = layer;
    b.LayerGroup = group;
    b.Flags = 0;
    return b;
}

// Fields not set here, the layer and its group among them, keep the defaults of TEntJwwBase,
// unlike in Head.
TEntJwwBase Pen(uint16_t colour, uint8_t style) {
    TEntJwwBase b;
    b.PenStyle = style;
    b.PenColor = colour;
    return b;
}

TEntJwwSen Line(double x1, double y1, double x2, double y2) {
    TEntJwwSen e;
    e.Base = Head(KindSen);
    e.StartX = x1;
    e.StartY = y1;
    e.EndX = x2;
    e.EndY = y2;
    return e;
}

TEntJwwEnko Arc(double cx, double cy, double r, double start, double sweep, int32_t fullCircle) {
    TEntJwwEnko e;
    e.Base = Head(KindEnko);
    e.CenterX = cx;
    e.CenterY = cy;
    e.Radius = r;
    e.StartAngle = start;
    e.ArcAngle = sweep;
    e.Tilt = 0;
    // No tilt and a flatness of 1 make a true circle or circular arc, not an ellipse.
    e.Flatness = 1;
    e.FullCircle = fullCircle;
    return e;
}

TEntJwwTen Point(double x, double y, bool coded) {
    TEntJwwTen e;
    e.Base = Head(KindTen);
    e.X = x;
    e.Y = y;
    if (coded) {
        // Replaces the style that Head gave. A plain point leaves Code and Angle at their
        // defaults.
        e.Base.PenStyle = PenStyleCodedPoint;
        e.Code = 12;
        e.Angle = 0.5;
        e.Scale = 2;
    } else {
        e.Scale = 1;
    }
    return e;
}

TEntJwwMoji Text(double x, double y, const std::string& sjis, double size) {
    TEntJwwMoji e;
    e.Base = Head(KindMoji);
    e.StartX = x;
    e.StartY = y;
    // A byte counts as half the size, so a double-byte character is one size wide. "Hello " and
    // two kanji are 10 bytes, which at size 5 gives a length of 25.
    e.EndX = x + size * double(sjis.size()) / 2;
    e.EndY = y;
    e.TextKind = 1;
    e.SizeX = size;
    e.SizeY = size;
    e.Spacing = 0;
    e.Angle = 0;
    e.FontName = "MS Gothic";
    e.Text = sjis;
    return e;
}

TEntJwwMoji SettingsTextRecord(const std::string& text, TTextForm form) {
    TEntJwwMoji e;
    // Pen and not Head, which would put the record on layer 1 of group 2.
    e.Base = Pen(2);
    e.StartX = e.EndX = 0;
    e.StartY = e.EndY = -1000;
    e.TextKind = 1;
    e.SizeX = e.SizeY = 3;
    e.Spacing = 0.5;
    e.FontName = TJwwText::Ascii("MS Gothic", form);
    e.Text = TJwwText::Ascii(text, form);
    return e;
}

const char* const CorpusSettingsTexts[6] = {"Printer_Orientation = 0", "Printer_PaperSize = 0",
                                            "Printer_D2dBMP = 0",      "Printer_BmpZENTAI = 0",
                                            "View_Direct2d = 1",       "Draw_BmpTOUKA = 0"};

void AddSettingsTexts(TJwwData& doc, TTextForm form) {
    for (const char* text : CorpusSettingsTexts)
        doc.AppendMoji(SettingsTextRecord(text, form));
}

TEntJwwSunpou Dimension(double x1, double y1, double x2, double y2, uint16_t sxfMode) {
    TEntJwwSunpou e;
    e.Base = Head(KindSunpou);
    e.DimLine = Line(x1, y1, x2, y2);
    e.DimText = Text((x1 + x2) / 2, y1 + 1, "100", 2.5);
    // Set after Text, whose Head has already filled in a width of 5.
    e.DimText.Base.PenWidth = 0x2002;
    e.SxfMode = sxfMode;
    // Each auxiliary line starts 5 below its end of the dimension line and runs up to it; the
    // auxiliary points sit at the lower ends.
    e.AuxLine1 = Line(x1, y1 - 5, x1, y1);
    e.AuxLine2 = Line(x2, y2 - 5, x2, y2);
    e.Point1 = Point(x1, y1);
    e.Point2 = Point(x2, y2);
    e.AuxPoint1 = Point(x1, y1 - 5);
    e.AuxPoint2 = Point(x2, y2 - 5, true);
    // Point gives a plain point scale 1, which is cleared here. AuxPoint2 is left out because it
    // is coded and keeps its scale of 2.
    for (TEntJwwTen* p : {&e.Point1, &e.Point2, &e.AuxPoint1})
        p->Scale = 0;
    return e;
}

TEntJwwSolid Solid(double x, double y, double w, double h, bool ownColor) {
    TEntJwwSolid e;
    e.Base = Head(KindSolid);
    if (ownColor) {
        // The solid's own colour goes with this pen number; otherwise pen 3 from Head stays and
        // Color is not set.
        e.Base.PenColor = PenColorAnySolid;
        e.Color = 0x123456;
    }
    // The corners go round the rectangle in order, so the outline does not cross itself: (30, 30)
    // with size 10 by 5 gives (30, 30), (40, 30), (40, 35), (30, 35).
    e.P1X = x;
    e.P1Y = y;
    e.P2X = x + w;
    e.P2Y = y;
    e.P3X = x + w;
    e.P3Y = y + h;
    e.P4X = x;
    e.P4Y = y + h;
    return e;
}

TEntJwwBlock Insert(int32_t number, double x, double y, double sx, double sy, double angle) {
    TEntJwwBlock e;
    e.Base = Head(KindBlock);
    e.X = x;
    e.Y = y;
    e.ScaleX = sx;
    e.ScaleY = sy;
    e.Angle = angle;
    // This is the number given to AddBlockDef, not the position it answers.
    e.BlockNumber = number;
    return e;
}

// Converts only what doc holds now, so call it after the last AddBlockDef; a definition added
// later keeps the form of its name.
void UseUnicodeNames(TJwwData& doc) {
    const auto convert = [](TJwwText& t) { t = ToTextForm(t, TTextForm::Unicode); };
    convert(doc.Header.Memo);
    for (auto& g : doc.LayerGroups)
        convert(g.Name);
    for (auto& l : doc.Layers)
        convert(l.Name);
    for (auto& c : doc.ColorsEx)
        convert(c.Name);
    for (auto& t : doc.LineTypesEx)
        convert(t.Name);
    for (auto& d : doc.BlockDefs)
        convert(d.Name);
}

TEntJwwMoji UnicodeTextRecord(double x, double y, const std::string& utf8, double size) {
    TEntJwwMoji e = Text(x, y, "", size);
    e.Text = TJwwText::FromUnits(Utf8ToUtf16(utf8));
    e.FontName = TJwwText::FromUnits(u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF"); // ＭＳ ゴシック
    // Text was given an empty string and left EndX at x, so the length is worked out again from
    // the units: three units at size 5 give 7.5.
    e.EndX = x + size * double(e.Text.UnitCount()) / 2;
    return e;
}

void AddOneOfEach(TJwwData& doc) {
    // The arc is not a full circle, the point is coded and the solid has its own colour, so the
    // optional fields are filled too. No block insert is added, since it would need a definition.
    doc.AppendSen(Line(-10, -10, 10, 10));
    doc.AppendEnko(Arc(5, 5, 20, 0.5, 1.0, 0));
    doc.AppendTen(Point(1, 2, true));
    doc.AppendMoji(Text(-50, 40, "Hello \x93\xfa\x96\x7b")); // "Hello 日本"
    doc.AppendSunpou(Dimension(0, 0, 100, 0));
    doc.AppendSolid(Solid(30, 30, 10, 5, true));
}

std::size_t AddBlockDef(TJwwData& doc, int32_t number, const std::string& name) {
    TEntJwwBlockDef d;
    d.Base = Head(KindBlockDef);
    d.Number = number;
    d.Attr = 0x11;
    d.Stamp = 1000 + number;
    d.Name = name;
    doc.BlockDefs.push_back(std::move(d));
    // An index stays usable when more definitions are appended. Numbers are not checked for
    // duplicates.
    return doc.BlockDefs.size() - 1;
}


void DefAddLine(TEntJwwBlockDef& def, const TEntJwwSen& e) {
    def.AppendSen(e);
}
void DefAddText(TEntJwwBlockDef& def, const TEntJwwMoji& e) {
    def.AppendMoji(e);
}
void DefAddInsert(TEntJwwBlockDef& def, const TEntJwwBlock& e) {
    def.AppendBlock(e);
}

std::vector<TEntJwwBlockTree> Tree(const TJwwData& doc) {
    std::vector<TEntJwwBlockTree> tree;
    const TStatus built = BuildBlockTree(doc, tree);
    // An ASSERT cannot be used in a function that returns a value, so after a failure the caller
    // still gets whatever the tree holds.
    EXPECT_TRUE(built) << built.Message;
    return tree;
}

std::vector<unsigned char> Saved(const TJwwData& doc) {
    std::vector<unsigned char> out;
    EXPECT_TRUE(Ok(SaveToBytes(doc, out, doc.Header.Version)));
    return out;
}

TStatus Loaded(TJwwData& doc, const std::vector<unsigned char>& bytes) {
    return LoadFromBytes(doc, bytes.data(), bytes.size());
}

std::vector<TMarkerMemo> ShiftJisMemosOf65534Bytes() {
    std::string hiragana;
    // 32767 characters of two bytes make 65534, or 0xFFFE, whose 16-bit length is stored as 0xFE,
    // 0xFF.
    for (int i = 0; i < 32767; ++i)
        hiragana += "\x82\xA0"; // あ
    // Read as Unicode, the first text byte becomes a unit count: 130 for 0x82, 97 for 'a' and none
    // for 0. The byte 255 announces a 16-bit count, which the zeros make 0.
    return {{"'\u3042' x 32767", TJwwText(hiragana)},
            {"'a' x 65534", TJwwText(std::string(65534, 'a'))},
            {"255 and zeros", TJwwText("\xFF" + std::string(65533, '\0'))},
            {"0 and 'b's", TJwwText(std::string(1, '\0') + std::string(65533, 'b'))}};
}

TMarkerMemo UnicodeMemoOf65534Units() {
    return {"Unicode, 65534 units", TJwwText::FromUnits(std::u16string(65534, u'u'))};
}

std::string StringField(const TJwwText& text) {
    // Low byte first: 300 in two bytes is 0x2C, 0x01.
    const auto le = [](uint64_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i)
            s += char(uint8_t(v >> (8 * i)));
        return s;
    };
    // A Unicode length counts 16-bit units, not bytes.
    const std::size_t n = text.IsUnicode() ? text.Bytes.size() / 2 : text.Bytes.size();
    std::string prefix = text.IsUnicode() ? "\xFF\xFE\xFF" : "";
    // 255 marks a longer form, so a length of 255 already needs three bytes. At 65534 a Shift-JIS
    // text still fits the 16-bit form, while a Unicode text moves to the 32-bit one.
    if (n < 255)
        prefix += char(n);
    else if (n < (text.IsUnicode() ? 0xFFFEu : 0x10000u))
        prefix += "\xFF" + le(n, 2);
    else
        prefix += "\xFF\xFF\xFF" + le(n, 4);
    return prefix + text.Bytes;
}

std::vector<unsigned char> WithMemoField(const std::vector<unsigned char>& drawing,
                                         const std::string& field) {
    // The memo field of a drawing saved with a short memo of either form.
    std::size_t end = 13 + drawing.at(12);
    if (drawing[12] == 255) {
        const std::size_t n = drawing.at(13) | std::size_t(drawing.at(14)) << 8;
        end = 15 + n;
        // Taken as the Unicode marker, so the drawing's own memo must not be a Shift-JIS text of
        // 65534 bytes. The 32-bit length form is not read either.
        if (n == 0xFFFE) {
            const std::size_t units = drawing.at(15);
            // Six units end at 16 + 12 = 28. When byte 15 is 255, the count is in the next two
            // bytes and the text starts at 18.
            end = units < 255 ? 16 + 2 * units : 18 + 2 * (drawing.at(16) | drawing.at(17) << 8);
        }
    }
    std::vector<unsigned char> out(drawing.begin(), drawing.begin() + 12);
    out.insert(out.end(), field.begin(), field.end());
    out.insert(out.end(), drawing.begin() + long(end), drawing.end());
    return out;
}

} // namespace vellimor::test
