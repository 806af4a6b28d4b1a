// Double-clicking an entry of the last run opens its view: the entry's log
// line in its colour, its detail lines and the picture's pane; a failed
// entry's view shows its reason and no picture.
#include "win32/screencapture.h"
#include "win32/windowfixture.h"

namespace vellimor::test {
namespace {

using namespace vellimor::win32;
namespace fs = std::filesystem;

// The colour a read-only edit box of view is drawn in.
COLORREF TextColour(HWND view, HWND edit) {
    const TWindowDc dc(edit);
    ::SendMessageW(view, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.Get()),
                   reinterpret_cast<LPARAM>(edit));
    return ::GetTextColor(dc.Get());
}

// The pixels of picture in the colour the trimming's deletions are drawn in
// (0xff0060), give or take the blending of their edges.
int DeletionPixels(const TPicture& picture) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < picture.Bgrx.size(); i += 4) {
        const int b = picture.Bgrx[i], g = picture.Bgrx[i + 1], r = picture.Bgrx[i + 2];
        n += r > 200 && g < 80 && b > 40 && b < 150;
    }
    return n;
}

using TWin32EntryView = TWin32WindowTest;

TEST_F(TWin32EntryView, DoubleClickOpensTheViewOfAConvertedAndOfAFailedEntry) {
    std::vector<fs::path> sources = CopyExamples("src");
    WriteText(Dir / "src" / "zz-broken.jww", "not a drawing");
    fs::create_directories(Dir / "out");
    sources.push_back(Dir / "src" / "zz-broken.jww");
    TMainWindow& w = Open(sources);
    const HWND list = w.Control(TControlId::ListBox1);
    // Before a run no entry has a view.
    DoubleClick(list, RowCentre(list, 3));
    EXPECT_TRUE(w.EntryViews().empty());

    ::SendMessageW(w.RadioItem(TControlId::RadioGroup1, 1), BM_CLICK, 0, 0);
    ::SetWindowTextW(w.Control(TControlId::Edit1), (Dir / "out").wstring().c_str());
    Press(TControlId::Button3);
    ASSERT_TRUE(PumpUntil([&] { return !w.Model().Running(); }));

    struct Case {
        int Row;
        COLORREF Colour;
        bool Picture; // and the figures; the failed entry's log line says all there is
    };
    for (const Case& c : {Case{3, RGB(0, 0, 0), true}, Case{4, RGB(255, 0, 0), false}}) {
        SCOPED_TRACE(c.Row);
        DoubleClick(list, RowCentre(list, c.Row));
        ASSERT_EQ(w.EntryViews().size(), 1u);
        const TEntryWindow& view = *w.EntryViews().front();
        const std::optional<TEntryContent> content = w.Model().EntryContent(c.Row);
        ASSERT_TRUE(content);
        EXPECT_EQ(TextOf(view.Handle()), ListEntries(list)[std::size_t(c.Row)]);
        EXPECT_EQ(TextOf(view.OutcomeLine()), content->Outcome);
        EXPECT_EQ(TextColour(view.Handle(), view.OutcomeLine()), c.Colour);
        std::string lines;
        for (const std::string& line : content->Lines)
            lines += (lines.empty() ? "" : "\r\n") + line;
        EXPECT_EQ(lines.empty(), !c.Picture);
        EXPECT_EQ(TextOf(view.DetailLines()), lines);
        EXPECT_EQ(view.PicturePane() != nullptr, c.Picture);
        if (view.PicturePane()) {
            // The picture is painted: the drawing (plan-a4, which loses
            // entities outside its paper) with its deletions in their colour.
            Pump(200);
            const TPicture shown = CaptureWindow(view.PicturePane());
            EXPECT_GT(DeletionPixels(shown), 10);
        }
        // Every line shows whole at the size the view opens with.
        RECT client, details;
        ::GetClientRect(view.Handle(), &client);
        ::GetWindowRect(view.DetailLines(), &details);
        EXPECT_LE(details.right - details.left, client.right);
        ::DestroyWindow(view.Handle());
        EXPECT_TRUE(w.EntryViews().empty());
    }
}

} // namespace
} // namespace vellimor::test
