#include "window/windowlayout.h"

#include <algorithm>

#include "messages/messages.h"

namespace vellimor {

namespace {

constexpr unsigned Grow = AnchorRight | AnchorBottom;
// How much wider the English browse buttons are than the Japanese ones.
constexpr int EnglishBrowseExtra = 36;

// The table in language: the same controls and places in both, but for the
// English captions, which are wider than the Japanese ones where noted.
std::vector<TControlSpec> MakeControls(TLanguage language) {
    using C = TControlId;
    using K = TControlKind;
    using M = TMessage;
    const TWindowPage s = TWindowPage::Sources;
    const TWindowPage d = TWindowPage::Destination;
    auto text = [language](TMessage id) { return MessageIn(language, id); };
    std::vector<TControlSpec> controls = {
        {C::Label1, K::Label, s, text(M::WindowSourceList), {}, {8, 4, 150, 16}},
        {C::LabelA1, K::CountLabel, s, "", {}, {200, 8, 250, 13}, StickRight},
        {C::ListBox1, K::List, s, "", {}, {8, 24, 441, 249}, Grow},
        {C::ButtonA, K::Button, s, text(M::WindowAdd), {}, {8, 280, 65, 33}, StickBottom},
        {C::ButtonR, K::Button, s, text(M::WindowRemove), {}, {80, 280, 65, 33}, StickBottom},
        {C::ButtonC, K::Button, s, text(M::WindowClearAll), {}, {152, 280, 73, 33}, StickBottom},
        {C::Button3, K::Button, s, text(M::WindowStart), {}, {232, 280, 121, 33}, StickBottom, 16},
        {C::Button4, K::Button, s, text(M::WindowExit), {}, {360, 280, 89, 33}, StickBottom, 16},
        {C::Label2, K::Label, d, text(M::WindowDestination), {}, {8, 4, 150, 16}},
        {C::RadioGroup1,
         K::RadioGroup,
         d,
         "",
         {text(M::WindowDestSame), text(M::WindowDestNumbered), text(M::WindowDestPrefixed)},
         {8, 20, 433, 85},
         AnchorRight,
         12},
        {C::Label3, K::Label, d, text(M::WindowDestFolder), {}, {8, 112, 150, 16}},
        {C::Edit1, K::Edit, d, "", {}, {8, 128, 385, 21}, AnchorRight},
        {C::Button1, K::Button, d, text(M::WindowBrowse), {}, {400, 126, 41, 25}, StickRight},
        {C::RadioGroup2,
         K::RadioGroup,
         d,
         text(M::WindowOnExisting),
         {text(M::WindowOverwrite), text(M::WindowPreviousToBak), text(M::WindowPreviousToBk),
          text(M::WindowPreviousCopied)},
         {8, 160, 433, 105},
         AnchorRight},
        {C::Label4, K::Label, d, text(M::WindowMoveFolder), {}, {8, 268, 150, 16}},
        {C::Edit2, K::Edit, d, "", {}, {8, 284, 385, 21}, AnchorRight},
        {C::Button2, K::Button, d, text(M::WindowBrowse), {}, {400, 283, 41, 25}, StickRight},
        {C::RichEdit1,
         K::Log,
         TWindowPage::Log,
         "",
         {},
         {0, 0, BasePageWidth, BasePageHeight},
         Grow},
    };
    if (language == TLanguage::English) {
        // "Browse..." takes more than the Japanese caption's 41 pixels: the
        // folder fields give the buttons what they need.
        for (TControlSpec& c : controls) {
            if (c.Id == C::Edit1 || c.Id == C::Edit2)
                c.Base.Width -= EnglishBrowseExtra;
            if (c.Id == C::Button1 || c.Id == C::Button2) {
                c.Base.Left -= EnglishBrowseExtra;
                c.Base.Width += EnglishBrowseExtra;
            }
        }
    }
    return controls;
}

} // namespace

const std::vector<TControlSpec>& WindowControls(TLanguage language) {
    static const std::vector<TControlSpec> english = MakeControls(TLanguage::English);
    static const std::vector<TControlSpec> japanese = MakeControls(TLanguage::Japanese);
    return language == TLanguage::Japanese ? japanese : english;
}

const std::vector<TControlSpec>& WindowControls() {
    return WindowControls(CurrentLanguage());
}

const TControlSpec& Control(TControlId id) {
    const auto& all = WindowControls();
    return *std::find_if(all.begin(), all.end(), [id](const TControlSpec& c) { return c.Id == id; });
}

std::string PageCaption(TWindowPage page) {
    switch (page) {
    case TWindowPage::Sources:
        return Message(TMessage::WindowPageSources);
    case TWindowPage::Destination:
        return Message(TMessage::WindowPageDestination);
    case TWindowPage::Log:
        return Message(TMessage::WindowPageLog);
    }
    return "";
}

std::string WindowCaption() {
    return std::string("Vellimor Ver.") + VELLIMOR_VERSION;
}

int OpeningClientWidth() {
    return CurrentLanguage() == TLanguage::English ? EnglishClientWidth : DefaultClientWidth;
}

std::string FileCountText(std::size_t count) {
    // The same in either language, as the Japanese window shows it.
    return std::to_string(count) + " Files";
}

TDipRect PlaceIn(const TControlSpec& c, int pageWidth, int pageHeight) {
    const int dx = std::max(0, pageWidth - BasePageWidth);
    const int dy = std::max(0, pageHeight - BasePageHeight);
    TDipRect r = c.Base;
    if (c.Anchors & AnchorRight)
        r.Width += dx;
    if (c.Anchors & AnchorBottom)
        r.Height += dy;
    if (c.Anchors & StickRight)
        r.Left += dx;
    if (c.Anchors & StickBottom)
        r.Top += dy;
    return r;
}

} // namespace vellimor
