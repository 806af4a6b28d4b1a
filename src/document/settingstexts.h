// The settings texts of version-700 drawings: Jw_cad keeps some of its print
// and display settings as texts of the drawing itself, one setting a text
// ("Printer_Orientation = 0", "View_Direct2d = 1"), all placed at the same
// point far below the paper. They are not drawing content: the trimming keeps
// them wherever they lie and pictures leave them out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/records.h"

namespace vellimor {

class TJwwData;

// The first drawing version that holds settings texts.
constexpr int32_t FirstSettingsTextVersion = 700;
// The point every settings text starts and ends at (it has no length).
constexpr double SettingsTextX = 0, SettingsTextY = -1000;

// Whether text, one of the drawing's own texts (an entry of doc's drawing
// order as loaded, not a text of a block definition nor a copy the block
// explosion made of one), is a settings text: doc's version is 700 or later,
// the text starts and ends exactly at (SettingsTextX, SettingsTextY), and it
// reads "NAME = VALUE" and nothing else, NAME being "Printer_", "View_" or
// "Draw_" and one or more ASCII letters, digits and "_", VALUE an optional
// "-" and one or more ASCII digits, with exactly one blank on either side of
// the "=". Pen, layer, size and font are left open: the programs that wrote
// the drawings seen differ in the pen, and the layer may be whatever layer
// was in use.
bool IsSettingsText(const TJwwData& doc, const TEntJwwMoji& text);

// One setting a settings text holds, in UTF-8 (ASCII by the rule).
struct TDrawingSetting {
    std::string Name;
    std::string Value;
};

// The settings of doc as loaded: one per live settings text of its drawing
// order, in drawing order.
std::vector<TDrawingSetting> DrawingSettings(const TJwwData& doc);

} // namespace vellimor
