#include "gui/win32/controls.h"

#include <algorithm>

namespace vellimor::win32 {

namespace {

// A radio group's items share its height below the caption line evenly, in
// device-independent pixels: the caption line takes the font's height and
// a little, the frame's bottom edge a few pixels.
constexpr int RadioBottomMargin = 4;
constexpr int RadioLeftMargin = 8;

int RadioTopMargin(const TControlSpec& group) {
    return group.FontHeight + 3;
}

// The room between the controls above and below label on its page (or the
// page's edges), in device-independent pixels: from the lowest bottom
// above it to the highest top below it.
std::pair<int, int> RoomAround(const TControlSpec& label, const TDipRect& place, int pageWidth,
                               int pageHeight) {
    int above = 0, below = pageHeight;
    for (const TControlSpec& c : WindowControls()) {
        const TDipRect other = PlaceIn(c, pageWidth, pageHeight);
        const bool across =
            other.Left < place.Left + place.Width && place.Left < other.Left + other.Width;
        if (c.Page != label.Page || c.Id == label.Id || !across)
            continue;
        if (other.Top > place.Top)
            below = std::min(below, other.Top);
        else if (other.Top + other.Height <= place.Top)
            above = std::max(above, other.Top + other.Height);
    }
    return {above, below};
}

HWND Make(const wchar_t* windowClass, const std::string& text, DWORD style, DWORD extended,
          HWND page, int id) {
    return ::CreateWindowExW(
        extended, windowClass, WideFromUtf8(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0,
        0, page, reinterpret_cast<HMENU>(INT_PTR(id)), ::GetModuleHandleW(nullptr), nullptr);
}

} // namespace

void TControls::Create(const TPageControl& pages) {
    for (const TControlSpec& c : WindowControls()) {
        const HWND page = pages.Page(c.Page);
        const int id = CommandId(c.Id);
        HWND& handle = Handles[std::size_t(c.Id)];
        // Each control is a group of the Tab key's own, but for the items
        // of a radio group, among which the arrow keys move.
        switch (c.Kind) {
        case TControlKind::Label:
            handle = Make(WC_STATICW, c.Caption, WS_GROUP | SS_LEFT | SS_NOPREFIX, 0, page, id);
            break;
        case TControlKind::CountLabel:
            handle = Make(WC_STATICW, c.Caption, WS_GROUP | SS_RIGHT | SS_NOPREFIX, 0, page, id);
            break;
        case TControlKind::List:
            handle = Make(WC_LISTBOXW, "",
                          WS_GROUP | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_EXTENDEDSEL |
                              LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                          WS_EX_CLIENTEDGE, page, id);
            break;
        case TControlKind::Button:
            handle =
                Make(WC_BUTTONW, c.Caption, WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, 0, page, id);
            break;
        case TControlKind::RadioGroup: {
            handle = Make(WC_BUTTONW, c.Caption, WS_GROUP | BS_GROUPBOX, 0, page, id);
            auto& items = Items[std::size_t(c.Id)];
            for (std::size_t i = 0; i < c.Items.size(); ++i) {
                const DWORD first = i == 0 ? WS_GROUP | WS_TABSTOP : 0;
                items.push_back(Make(WC_BUTTONW, c.Items[i], first | BS_AUTORADIOBUTTON, 0, page,
                                     RadioItemId(c.Id, int(i))));
            }
            break;
        }
        case TControlKind::Edit:
            handle = Make(WC_EDITW, "", WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                          page, id);
            break;
        case TControlKind::Log:
            LogView.Create(page, id);
            handle = LogView.Handle();
            break;
        }
    }
}

HWND TControls::RadioItem(TControlId group, int item) const {
    const auto& items = Items[std::size_t(group)];
    return item >= 0 && std::size_t(item) < items.size() ? items[std::size_t(item)] : nullptr;
}

int TControls::Chosen(TControlId group) const {
    const auto& items = Items[std::size_t(group)];
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (::SendMessageW(items[i], BM_GETCHECK, 0, 0) == BST_CHECKED)
            return int(i);
    }
    return -1;
}

void TControls::Choose(TControlId group, int item) {
    const auto& items = Items[std::size_t(group)];
    for (std::size_t i = 0; i < items.size(); ++i)
        ::SendMessageW(items[i], BM_SETCHECK, int(i) == item ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TControls::Place(const TScale& scale, int pageWidth, int pageHeight) {
    const int widthDip = scale.Dip(pageWidth), heightDip = scale.Dip(pageHeight);
    for (const TControlSpec& c : WindowControls()) {
        const HWND handle = Handle(c.Id);
        if (c.Kind == TControlKind::Log) {
            // The log fills its page to the last pixel.
            ::MoveWindow(handle, 0, 0, pageWidth, pageHeight, TRUE);
            continue;
        }
        const TDipRect place = PlaceIn(c, widthDip, heightDip);
        RECT r = scale.Rect(place);
        const int line = TextLineHeight(handle);
        if ((c.Kind == TControlKind::Label || c.Kind == TControlKind::CountLabel) &&
            r.bottom - r.top < line) {
            // A label's text taller than its row would be cut off: the label
            // grows down to the control below it, and up from there as far
            // as the control above it.
            const auto [above, below] = RoomAround(c, place, widthDip, heightDip);
            r.bottom = std::min(int(r.top) + line, scale(below));
            r.top = std::max(scale(above), int(r.bottom) - line);
        }
        MoveTo(handle, r);
        const auto& items = Items[std::size_t(c.Id)];
        if (items.empty())
            continue;
        const int top = RadioTopMargin(c);
        const int row = (place.Height - top - RadioBottomMargin) / int(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            MoveTo(items[i],
                   scale.Rect({place.Left + RadioLeftMargin, place.Top + top + int(i) * row,
                               place.Width - 2 * RadioLeftMargin, row}));
        }
    }
}

void TControls::SetFonts(TFontSet& fonts) {
    for (const TControlSpec& c : WindowControls()) {
        const HFONT font =
            c.Kind == TControlKind::List ? fonts.List(c.FontHeight) : fonts.Ui(c.FontHeight);
        ::SendMessageW(Handle(c.Id), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        for (HWND item : Items[std::size_t(c.Id)])
            ::SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
}

} // namespace vellimor::win32
