#include "window/windowlayout.h"

#include <algorithm>

namespace vellimor {

namespace {

constexpr unsigned Grow = AnchorRight | AnchorBottom;

std::vector<TControlSpec> MakeControls() {
    using C = TControlId;
    using K = TControlKind;
    const TWindowPage s = TWindowPage::Sources;
    const TWindowPage d = TWindowPage::Destination;
    return {
        {C::Label1, K::Label, s, "変換元ファイル一覧：", {}, {8, 4, 150, 16}},
        {C::LabelA1, K::CountLabel, s, "", {}, {200, 8, 250, 13}, StickRight},
        {C::ListBox1, K::List, s, "", {}, {8, 24, 441, 249}, Grow},
        {C::ButtonA, K::Button, s, "追加(&A)", {}, {8, 280, 65, 33}, StickBottom},
        {C::ButtonR, K::Button, s, "解除(&R)", {}, {80, 280, 65, 33}, StickBottom},
        {C::ButtonC, K::Button, s, "全解除(&C)", {}, {152, 280, 73, 33}, StickBottom},
        {C::Button3, K::Button, s, "変換開始(&G)", {}, {232, 280, 121, 33}, StickBottom, 16},
        {C::Button4, K::Button, s, "終了(&X)", {}, {360, 280, 89, 33}, StickBottom, 16},
        {C::Label2, K::Label, d, "変換先：", {}, {8, 4, 150, 16}},
        {C::RadioGroup1,
         K::RadioGroup,
         d,
         "",
         {"同じフォルダに作成", "指定フォルダに作成（同一ファイル名の後に~番号を付加）",
          "指定フォルダに作成（全ファイル名の先頭に番号_を付加）"},
         {8, 20, 433, 85},
         AnchorRight,
         12},
        {C::Label3, K::Label, d, "指定フォルダ：", {}, {8, 112, 150, 16}},
        {C::Edit1, K::Edit, d, "", {}, {8, 128, 385, 21}, AnchorRight},
        {C::Button1, K::Button, d, "参照", {}, {400, 126, 41, 25}, StickRight},
        {C::RadioGroup2,
         K::RadioGroup,
         d,
         "変換先に同一ファイル名があった場合",
         {"上書き", "以前のファイルをBAKにする", "以前のファイルをBK1～BK5にする(BK1:直前、BK5:古)",
          "以前のファイルを移動先フォルダへ上書きコピー"},
         {8, 160, 433, 105},
         AnchorRight},
        {C::Label4, K::Label, d, "移動先フォルダ：", {}, {8, 268, 150, 16}},
        {C::Edit2, K::Edit, d, "", {}, {8, 284, 385, 21}, AnchorRight},
        {C::Button2, K::Button, d, "参照", {}, {400, 283, 41, 25}, StickRight},
        {C::RichEdit1, K::Log, TWindowPage::Log, "", {}, {0, 0, BasePageWidth, BasePageHeight}, Grow},
    };
}

} // namespace

const std::vector<TControlSpec>& WindowControls() {
    static const std::vector<TControlSpec> controls = MakeControls();
    return controls;
}

const TControlSpec& Control(TControlId id) {
    const auto& all = WindowControls();
    return *std::find_if(all.begin(), all.end(), [id](const TControlSpec& c) { return c.Id == id; });
}

std::string PageCaption(TWindowPage page) {
    switch (page) {
    case TWindowPage::Sources:
        return "変換元の設定→変換開始";
    case TWindowPage::Destination:
        return "変換先の設定";
    case TWindowPage::Log:
        return "変換ログ";
    }
    return "";
}

std::string WindowCaption() {
    return std::string("Vellimor Ver.") + VELLIMOR_VERSION;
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
