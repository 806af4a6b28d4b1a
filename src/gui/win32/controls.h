// The controls of the window's table (WindowControls) as Win32 controls on
// their pages: labels, the source list, buttons, radio groups (a group box
// with one radio button per item), edit boxes and the log. Each has the
// command id of its TControlId, so that the window knows which one spoke.
#pragma once

#include <array>
#include <vector>

#include "gui/win32/fonts.h"
#include "gui/win32/logview.h"
#include "gui/win32/pagecontrol.h"
#include "gui/win32/scale.h"

namespace vellimor::win32 {

// The command id of a control, and of the item-th button of a radio group.
constexpr int CommandId(TControlId id) {
    return 100 + int(id);
}
constexpr int RadioItemId(TControlId group, int item) {
    return 1000 + 10 * int(group) + item;
}

class TControls {
  public:
    // Creates every control on its page, with its caption and items.
    void Create(const TPageControl& pages);

    // The control of id (the group box of a radio group).
    HWND Handle(TControlId id) const { return Handles[std::size_t(id)]; }
    // The radio button of a group's item.
    HWND RadioItem(TControlId group, int item) const;
    TLogView& Log() { return LogView; }

    // The chosen item of a radio group, -1 when none is.
    int Chosen(TControlId group) const;
    // Chooses a radio group's item (none for an index outside its items).
    void Choose(TControlId group, int item);

    // Places every control for pages of pageWidth × pageHeight pixels.
    void Place(const TScale& scale, int pageWidth, int pageHeight);
    // Gives every control its font from fonts.
    void SetFonts(TFontSet& fonts);

  private:
    std::array<HWND, std::size_t(TControlId::RichEdit1) + 1> Handles{};
    // The radio buttons of each control (none for what is not a radio group).
    std::array<std::vector<HWND>, std::size_t(TControlId::RichEdit1) + 1> Items;
    TLogView LogView;
};

} // namespace vellimor::win32
