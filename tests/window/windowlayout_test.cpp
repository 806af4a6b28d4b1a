// The window's controls: their texts and places at the default size, and
// how they follow when the window grows. Both windows build from this table.
#include <algorithm>
#include <gtest/gtest.h>

#include "window/testlanguage.h"
#include "window/windowlayout.h"

namespace vellimor {
namespace {

using C = TControlId;
using test::TLanguageScope;

bool Inside(const TDipRect& r, int width, int height) {
    return r.Left >= 0 && r.Top >= 0 && r.Left + r.Width <= width && r.Top + r.Height <= height;
}

bool Overlap(const TDipRect& a, const TDipRect& b) {
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

TEST(WindowLayout, JapaneseControlsHaveTheirTextsPlacesAndFonts) {
    const TLanguageScope japanese(TLanguage::Japanese);
    const struct {
        C Id;
        TDipRect Place;
        const char* Caption;
        int FontHeight;
    } places[] = {
        {C::LabelA1, {200, 8, 250, 13}, "", 13},
        {C::ListBox1, {8, 24, 441, 249}, "", 13},
        {C::ButtonA, {8, 280, 65, 33}, "追加(&A)", 13},
        {C::ButtonR, {80, 280, 65, 33}, "解除(&R)", 13},
        {C::ButtonC, {152, 280, 73, 33}, "全解除(&C)", 13},
        {C::Button3, {232, 280, 121, 33}, "変換開始(&G)", 16},
        {C::Button4, {360, 280, 89, 33}, "終了(&X)", 16},
        {C::RadioGroup1, {8, 20, 433, 85}, "", 12},
        {C::Edit1, {8, 128, 385, 21}, "", 13},
        {C::Button1, {400, 126, 41, 25}, "参照", 13},
        {C::RadioGroup2, {8, 160, 433, 105}, "変換先に同一ファイル名があった場合", 13},
        {C::Edit2, {8, 284, 385, 21}, "", 13},
        {C::Button2, {400, 283, 41, 25}, "参照", 13},
    };
    for (const auto& p : places) {
        const TControlSpec& c = Control(p.Id);
        SCOPED_TRACE(int(p.Id));
        EXPECT_EQ(c.Id, p.Id);
        EXPECT_EQ(PlaceIn(c, BasePageWidth, BasePageHeight), p.Place);
        EXPECT_EQ(c.Caption, p.Caption);
        EXPECT_EQ(c.FontHeight, p.FontHeight);
    }
    const std::pair<C, std::pair<int, int>> labels[] = {
        {C::Label1, {8, 4}}, {C::Label2, {8, 4}}, {C::Label3, {8, 112}}, {C::Label4, {8, 268}}};
    for (const auto& [id, at] : labels) {
        EXPECT_EQ(Control(id).Base.Left, at.first);
        EXPECT_EQ(Control(id).Base.Top, at.second);
    }
    EXPECT_EQ(Control(C::Label1).Caption, "変換元ファイル一覧：");
    EXPECT_EQ(Control(C::Label4).Caption, "移動先フォルダ：");
    EXPECT_EQ(Control(C::RadioGroup1).Items,
              (std::vector<std::string>{"同じフォルダに作成",
                                        "指定フォルダに作成（同一ファイル名の後に~番号を付加）",
                                        "指定フォルダに作成（全ファイル名の先頭に番号_を付加）"}));
    ASSERT_EQ(Control(C::RadioGroup2).Items.size(), 4u);
    EXPECT_EQ(Control(C::RadioGroup2).Items[2], "以前のファイルをBK1～BK5にする(BK1:直前、BK5:古)");
    // The log fills its page.
    EXPECT_EQ(PlaceIn(Control(C::RichEdit1), BasePageWidth, BasePageHeight),
              (TDipRect{0, 0, BasePageWidth, BasePageHeight}));

    EXPECT_EQ(PageCaption(TWindowPage::Sources), "変換元の設定→変換開始");
    EXPECT_EQ(PageCaption(TWindowPage::Destination), "変換先の設定");
    EXPECT_EQ(PageCaption(TWindowPage::Log), "変換ログ");
}

TEST(WindowLayout, CaptionCarriesTheProjectsOneVersion) {
    for (const TLanguage language : {TLanguage::Japanese, TLanguage::English}) {
        const TLanguageScope scope(language);
        EXPECT_EQ(WindowCaption(), std::string("Vellimor Ver.") + VELLIMOR_PROJECT_VERSION);
        EXPECT_EQ(FileCountText(3), "3 Files");
    }
}

// The English table: the same controls as the Japanese one, each with a
// caption of its own where the Japanese one has one (the catalogue's test
// holds every text to its language's script).
TEST(WindowLayout, EnglishCaptionsTranslateEveryJapaneseOne) {
    const auto& english = WindowControls(TLanguage::English);
    const auto& japanese = WindowControls(TLanguage::Japanese);
    ASSERT_EQ(english.size(), japanese.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
        const TControlSpec& en = english[i];
        const TControlSpec& ja = japanese[i];
        SCOPED_TRACE(en.Caption + " / " + ja.Caption);
        EXPECT_EQ(en.Id, ja.Id);
        EXPECT_EQ(en.Kind, ja.Kind);
        EXPECT_EQ(en.Page, ja.Page);
        EXPECT_EQ(en.FontHeight, ja.FontHeight);
        EXPECT_EQ(en.Anchors, ja.Anchors);
        // A caption wherever the Japanese window has one, and another text.
        EXPECT_EQ(en.Caption.empty(), ja.Caption.empty());
        if (!ja.Caption.empty()) {
            EXPECT_NE(en.Caption, ja.Caption);
        }
        // A button keeps one access key.
        if (en.Kind == TControlKind::Button && en.Id != C::Button1 && en.Id != C::Button2) {
            EXPECT_EQ(std::count(en.Caption.begin(), en.Caption.end(), '&'), 1);
        }
        ASSERT_EQ(en.Items.size(), ja.Items.size());
        for (std::size_t k = 0; k < en.Items.size(); ++k) {
            EXPECT_FALSE(en.Items[k].empty());
            EXPECT_NE(en.Items[k], ja.Items[k]);
        }
    }
}

TEST(WindowLayout, TheListLogAndFieldsGrowWithThePage) {
    // How each control follows a page 200 wider and 150 higher.
    const int dx = 200, dy = 150;
    const struct {
        C Id;
        int Left, Top, Width, Height; // the change
    } growth[] = {
        {C::Label1, 0, 0, 0, 0},       {C::LabelA1, dx, 0, 0, 0},     {C::ListBox1, 0, 0, dx, dy},
        {C::ButtonA, 0, dy, 0, 0},     {C::ButtonR, 0, dy, 0, 0},     {C::ButtonC, 0, dy, 0, 0},
        {C::Button3, 0, dy, 0, 0},     {C::Button4, 0, dy, 0, 0},     {C::Label2, 0, 0, 0, 0},
        {C::RadioGroup1, 0, 0, dx, 0}, {C::Label3, 0, 0, 0, 0},       {C::Edit1, 0, 0, dx, 0},
        {C::Button1, dx, 0, 0, 0},     {C::RadioGroup2, 0, 0, dx, 0}, {C::Label4, 0, 0, 0, 0},
        {C::Edit2, 0, 0, dx, 0},       {C::Button2, dx, 0, 0, 0},     {C::RichEdit1, 0, 0, dx, dy},
    };
    for (const TLanguage language : {TLanguage::Japanese, TLanguage::English}) {
        const TLanguageScope scope(language);
        ASSERT_EQ(std::size(growth), WindowControls().size());
        for (const auto& g : growth) {
            SCOPED_TRACE(std::to_string(int(language)) + " " + std::to_string(int(g.Id)));
            const TControlSpec& c = Control(g.Id);
            const TDipRect base = PlaceIn(c, BasePageWidth, BasePageHeight);
            const TDipRect grown = PlaceIn(c, BasePageWidth + dx, BasePageHeight + dy);
            EXPECT_EQ(grown, (TDipRect{base.Left + g.Left, base.Top + g.Top, base.Width + g.Width,
                                       base.Height + g.Height}));
            // A page smaller than the base keeps the base places.
            EXPECT_EQ(PlaceIn(c, BasePageWidth - 50, BasePageHeight - 40), base);
        }
    }
}

TEST(WindowLayout, ControlsStayInsideTheirPageApartFromEachOther) {
    for (const auto& [width, height] :
         {std::pair{BasePageWidth, BasePageHeight},
          std::pair{BasePageWidth + 1, BasePageHeight + 1}, std::pair{1900, 1000}}) {
        for (const TLanguage language : {TLanguage::Japanese, TLanguage::English}) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + " in " +
                         std::to_string(int(language)));
            const auto& controls = WindowControls(language);
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const TDipRect r = PlaceIn(controls[i], width, height);
                SCOPED_TRACE(int(controls[i].Id));
                EXPECT_TRUE(Inside(r, width, height));
                for (std::size_t j = i + 1; j < controls.size(); ++j) {
                    if (controls[j].Page == controls[i].Page) {
                        EXPECT_FALSE(Overlap(r, PlaceIn(controls[j], width, height)))
                            << int(controls[j].Id);
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace vellimor
