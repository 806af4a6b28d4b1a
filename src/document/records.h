// The records of a drawing as held in memory. Fields follow the file's field
// order; every record always has all of its fields, including those a file of
// a given version or pen style does not carry.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "text/jwwtext.h"

namespace vellimor {

// Kind codes of a drawing-order entry. The names keep the JWW record words
// (romanised Japanese), as the record types TEntJwwSen... below do.
enum TJwwKind : int32_t {
    KindNone = 0,   // a deleted entry (its record stays stored)
    KindSen = 1,    // "sen" (線): a line
    KindEnko = 2,   // "enko" (円弧): an arc, circle or elliptic arc
    KindTen = 3,    // "ten" (点): a point
    KindMoji = 4,   // "moji" (文字): a text
    KindSunpou = 5, // "sunpou" (寸法): a dimension
    KindSolid = 6,  // a solid (filled area)
    KindBlock = 7,  // a block insert (the definition it places is a "CDataList")
};

// Kind passed to the head writer for a block definition's own head.
constexpr int KindBlockDef = 8;

// One drawing-order entry: which array, which position.
struct TEntJwwOrder {
    int32_t Kind = KindNone;
    int32_t Index = 0;
};

// The attribute head of every entity, nested record and block definition.
struct TEntJwwBase {
    int32_t Group = 0;
    uint8_t PenStyle = 0;
    uint16_t PenColor = 0;
    uint16_t PenWidth = 0;
    uint16_t Layer = 0;
    uint16_t LayerGroup = 0;
    uint16_t Flags = 0;
};

// Text flag bits this system reads.
constexpr uint16_t FlagVerticalText = 0x0020;
constexpr uint16_t FlagRadiusMark = 0x0100;
constexpr uint16_t FlagDiameterMark = 0x0200;

// "CDataSen": a line.
struct TEntJwwSen {
    TEntJwwBase Base;
    double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
};

// "CDataEnko": arc, circle or elliptic arc.
struct TEntJwwEnko {
    TEntJwwBase Base;
    double CenterX = 0, CenterY = 0;
    double Radius = 0;
    double StartAngle = 0, ArcAngle = 0;
    double Tilt = 0;
    double Flatness = 0;
    int32_t FullCircle = 0;
};

// "CDataTen": a point; Code, Angle and Scale are in the file only for PenStyle 100.
constexpr uint8_t PenStyleCodedPoint = 100;
struct TEntJwwTen {
    TEntJwwBase Base;
    double X = 0, Y = 0;
    int32_t TempPoint = 0;
    int32_t Code = 0;
    double Angle = 0;
    double Scale = 0;
};

// Longest text or font name a text record holds, in bytes of its Shift-JIS
// form (a Unicode text counts each character as Shift-JIS would store it).
constexpr std::size_t MaxMojiBytes = 255;

// "CDataMoji": a text.
struct TEntJwwMoji {
    TEntJwwBase Base;
    double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    int32_t TextKind = 0;
    double SizeX = 0, SizeY = 0;
    double Spacing = 0;
    double Angle = 0;
    TJwwText FontName;
    TJwwText Text;
};

// A vertical text runs along its SizeY; a horizontal one along its SizeX.
inline bool IsVertical(const TEntJwwMoji& t) {
    return (t.Base.Flags & FlagVerticalText) != 0;
}
inline double AlongSize(const TEntJwwMoji& t) {
    return IsVertical(t) ? t.SizeY : t.SizeX;
}
inline double AcrossSize(const TEntJwwMoji& t) {
    return IsVertical(t) ? t.SizeX : t.SizeY;
}

// "CDataSunpou": a dimension, with its SXF fields from version 420 on.
struct TEntJwwSunpou {
    TEntJwwBase Base;
    TEntJwwSen DimLine;
    TEntJwwMoji DimText;
    uint16_t SxfMode = 0;
    TEntJwwSen AuxLine1, AuxLine2;
    TEntJwwTen Point1, Point2, AuxPoint1, AuxPoint2;
};

// "CDataSolid": a solid; Color is in the file only for PenColor 10.
constexpr uint16_t PenColorAnySolid = 10;
struct TEntJwwSolid {
    TEntJwwBase Base;
    double P1X = 0, P1Y = 0, P2X = 0, P2Y = 0, P3X = 0, P3Y = 0, P4X = 0, P4Y = 0;
    int32_t Color = 0;
};

// The flatness of a ring solid's (style 106) inner ellipse, which keeps the
// distance between the two ellipses' minor ends. An inner radius of 0 makes
// that quotient infinite or undefined, and a flatness of 1e-14 or less is no
// ellipse; the inner ring then shrinks to the centre, where any flatness
// gives the same point, and the outer flatness stands in.
inline double RingInnerFlatness(double outerRadius, double outerFlatness, double innerRadius) {
    const double q = 1 + outerRadius * (outerFlatness - 1) / innerRadius;
    return std::isfinite(q) && q > 1e-14 ? q : outerFlatness;
}

// "CDataBlock": a block insert.
constexpr uint8_t PenStyleKeepOwnLayers = 0x40;
struct TEntJwwBlock {
    TEntJwwBase Base;
    double X = 0, Y = 0;
    double ScaleX = 0, ScaleY = 0;
    double Angle = 0;
    int32_t BlockNumber = 0;
};

// Header tables.
struct TEntJwwLayerGroup {
    int32_t State = 0;
    int32_t WriteLayer = 0;
    double Scale = 0;
    int32_t Protect = 0;
    TJwwText Name;
};

struct TEntJwwLayer {
    int32_t State = 0;
    int32_t Protect = 0;
    TJwwText Name;
};

struct TEntJwwColorNo {
    int32_t Color = 0, Width = 0, PrintColor = 0, PrintWidth = 0;
    double PointRadius = 0;
};

struct TEntJwwLineTypeNo {
    int32_t Pattern = 0, UnitDots = 0, Pitch = 0, PrintPitch = 0;
};

struct TEntJwwRandomLineNo {
    int32_t Pattern = 0, Amplitude = 0, Pitch = 0, PrintAmplitude = 0, PrintPitch = 0;
};

struct TEntJwwColorExNo {
    int32_t Color = 0, Width = 0;
    TJwwText Name;
    int32_t PrintColor = 0, PrintWidth = 0;
    double PointRadius = 0;
};

struct TEntJwwLineTypeExNo {
    int32_t Pattern = 0, UnitDots = 0, Pitch = 0, PrintPitch = 0;
    TJwwText Name;
    int32_t SegmentCount = 0;
    std::array<double, 10> Pitches{}; // numbered 1 to 10 in the format
};

struct TEntJwwTextKind {
    double Width = 0, Height = 0, Spacing = 0;
    int32_t Color = 0;
};

// The header settings block. Arrays numbered 1..8 in the format are held
// 0-based here (index 0 is mark 1).
struct TEntJwwHeader {
    std::string Signature; // as read; the writer always writes "JwwData."

    int32_t Version = 0;
    TJwwText Memo; // its form is the drawing's form for the texts the program makes
    int32_t PaperSize = 0;
    int32_t WriteLayerGroup = 0;
    std::array<int32_t, 5> DimensionSettings{};
    int32_t MaxLineWidth = 0;
    double PrintOriginX = 0, PrintOriginY = 0;
    double PrintScale = 1.0;
    int32_t PrintRotation = 0;
    int32_t ScaleMarkMode = 0;
    double ScaleMarkMinDots = 1.0;
    double ScaleMarkStepX = 1.0, ScaleMarkStepY = 1.0;
    double ScaleMarkBaseX = 0, ScaleMarkBaseY = 0;
    double ShadowLevel = 0, ShadowLatitude = 0;
    int32_t ShadowHours = 0;
    double WallShadowLevel = 0;
    double SkyChartLevel = 0, SkyChartRadius = 0;
    int32_t Unit25D = 0;
    double ViewScale = 1.0, ViewOriginX = 0, ViewOriginY = 0;
    double RangeScale = 1.0, RangeOriginX = 0, RangeOriginY = 0;
    std::array<double, 8> ZoomScale{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    std::array<double, 8> ZoomOriginX{};
    std::array<double, 8> ZoomOriginY{};
    std::array<int32_t, 8> ZoomLayerGroup{-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<double, 3> ReservedRealsA{};
    int32_t ReservedIntA = 0;
    std::array<double, 3> ReservedRealsB{};
    int32_t ReservedIntB = 0;
    std::array<double, 10> MultiLineSpacings{};
    double MultiLineEnd = 0;
    std::array<int32_t, 10> DrawSwitches{};
    int32_t PrintSwitchUnits = 0;
    int32_t PrintSwitchTens = 0;
    int32_t EditTime = 0;
    std::array<int32_t, 4> View25DInts{};
    std::array<double, 5> View25DReals{};
    double LastLineLength = 0;
    double LastBoxWidth = 0, LastBoxHeight = 0;
    double LastCircleRadius = 0;
    int32_t SolidColorMode = 0, SolidColor = 0;
    double CurTextWidth = 0, CurTextHeight = 0, CurTextSpacing = 0;
    int32_t CurTextColor = 0, CurTextKind = 0;
    double TextArrangeLineSpacing = 0, TextArrangeCount = 0;
    int32_t TextBaseShiftOn = 0;
    std::array<double, 3> TextBaseShiftX{};
    std::array<double, 3> TextBaseShiftY{};
};

} // namespace vellimor
