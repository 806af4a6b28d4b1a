// The window's controls: what each one is, the text it shows and where it
// stands, in device-independent pixels (1/96 inch) inside its page. The
// window opens with a client area of 463 × 364 and may be resized: the
// source list and the log grow with it, the buttons below the list keep to
// its bottom edge, the folder fields and the radio groups to its width.
// Both windows build their controls from this one table, which holds the
// captions of the catalogue's language (messages/messages.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "messages/language.h"

namespace vellimor {

// The three pages of the window, tabs at the bottom.
enum class TWindowPage {
    Sources,     // TabSheet1: the source list and the start button
    Destination, // TabSheet2: the destination settings
    Log,         // TabSheet3: the run's log
};

// The controls a settings message can ask the user to fix.
enum class TWindowControl {
    SourceList, // ListBox1
    DestFolder, // Edit1
    MoveFolder, // Edit2
};

// A rectangle in device-independent pixels.
struct TDipRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TDipRect&) const = default;
};

// The window's position on the desktop and the size of its client area.
struct TWindowPlace {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TWindowPlace&) const = default;
};

// The area of one screen that windows may use, in the position's units.
using TScreenArea = TDipRect;

// The client area the window opens with, and the least it may shrink to.
constexpr int DefaultClientWidth = 463;
constexpr int DefaultClientHeight = 364;
constexpr int MinimumClientWidth = 463;
constexpr int MinimumClientHeight = 364;
// The height of the status bar below the pages.
constexpr int StatusBarHeight = 19;
// The client width the English window opens with: its run's summary in the
// status bar is longer than the Japanese one, which the default width fits.
constexpr int EnglishClientWidth = 560;

// The controls by the names the handlers refer to them by.
enum class TControlId {
    Label1,      // "変換元ファイル一覧：", above the source list
    LabelA1,     // the count of list entries, "3 Files", right-aligned
    ListBox1,    // the source list, several entries selectable
    ButtonA,     // "追加(&A)": adds files through the open dialog
    ButtonR,     // "解除(&R)": removes the selected entries
    ButtonC,     // "全解除(&C)": removes every entry after a question
    Button3,     // "変換開始(&G)": starts the run
    Button4,     // "終了(&X)": closes the window
    Label2,      // "変換先：", above the destination modes
    RadioGroup1, // the destination mode
    Label3,      // "指定フォルダ：", above the destination folder
    Edit1,       // the destination folder
    Button1,     // "参照": picks the destination folder
    RadioGroup2, // the same-name policy
    Label4,      // "移動先フォルダ：", above the move-to folder
    Edit2,       // the move-to folder
    Button2,     // "参照": picks the move-to folder
    RichEdit1,   // the run's coloured log, read-only
};

enum class TControlKind { Label, CountLabel, List, Button, RadioGroup, Edit, Log };

// Which edges of its page a control keeps its distance to when the page
// grows: Left and Top always; Right (it widens), Bottom (it grows down),
// and Stick: it keeps to the bottom edge without growing.
enum TAnchor : unsigned {
    AnchorRight = 1,
    AnchorBottom = 2,
    StickRight = 4,
    StickBottom = 8,
};

struct TControlSpec {
    TControlId Id;
    TControlKind Kind;
    TWindowPage Page;
    std::string Caption;            // the text it shows (the caption of a radio group)
    std::vector<std::string> Items; // a radio group's items, in order
    TDipRect Base;                  // its place in a page of the base size
    unsigned Anchors = 0;           // TAnchor flags
    int FontHeight = 13;            // pixel height of its font
};

// The size of a page at the default client size: the places of the table
// are for a page of this size.
constexpr int BasePageWidth = 457;
constexpr int BasePageHeight = 321;

// Every control of the window, page by page, in the order the Tab key
// visits them, with its captions in language; without one, in the
// catalogue's current language (CurrentLanguage).
const std::vector<TControlSpec>& WindowControls(TLanguage language);
const std::vector<TControlSpec>& WindowControls();
// The current table's entry of one control.
const TControlSpec& Control(TControlId id);
// The captions of the three pages' tabs, in the current language.
std::string PageCaption(TWindowPage page);
// The window's caption.
std::string WindowCaption();
// LabelA1's text for a list of count entries.
std::string FileCountText(std::size_t count);
// The client width the window opens with where its settings give none, in
// the current language.
int OpeningClientWidth();

// Where a control stands in a page of pageWidth × pageHeight (never less
// than the base size: a smaller page keeps the base places).
TDipRect PlaceIn(const TControlSpec& control, int pageWidth, int pageHeight);

} // namespace vellimor
