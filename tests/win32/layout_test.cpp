// The window's layout follows the table of controls: every control at its
// place, a larger window moving and widening them by their anchors, a new
// DPI scaling every place and font, and no control cut off at the least
// size the window can be given.
#include "gui/win32/fonts.h"
#include "win32/windowfixture.h"

namespace vellimor::test {
namespace {

using namespace vellimor::win32;

int FontPixelHeight(HWND control) {
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    return -font.lfHeight;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Every control inside its page and clear of the others, every radio
// button inside its group.
void ExpectNothingCutOff(TMainWindow& w) {
    for (const TControlSpec& spec : WindowControls()) {
        SCOPED_TRACE(spec.Caption);
        const HWND control = w.Control(spec.Id);
        const RECT place = PlaceInParent(control);
        RECT page;
        ::GetClientRect(::GetParent(control), &page);
        EXPECT_TRUE(Inside(place, page));
        for (int i = 0; i < int(spec.Items.size()); ++i)
            EXPECT_TRUE(Inside(PlaceInParent(w.RadioItem(spec.Id, i)), place));
        for (const TControlSpec& other : WindowControls()) {
            RECT common;
            const RECT otherPlace = PlaceInParent(w.Control(other.Id));
            if (other.Page == spec.Page && other.Id != spec.Id) {
                EXPECT_FALSE(::IntersectRect(&common, &place, &otherPlace)) << other.Caption;
            }
        }
    }
}

using TWin32Layout = TWin32WindowTest;

TEST_F(TWin32Layout, ControlsKeepTheirPlacesAndAnchorsAtEveryScale) {
    TMainWindow& w = Open();
    const HWND page = ::GetParent(w.Control(TControlId::ListBox1));
    ExpectNothingCutOff(w);

    struct Case {
        UINT Dpi;
        int GrowX, GrowY; // device-independent pixels beyond the base page
    };
    for (const Case& c :
         {Case{96, 0, 0}, Case{96, 200, 120}, Case{144, 0, 0}, Case{192, 100, 50}}) {
        SCOPED_TRACE(testing::Message() << c.Dpi << " dpi, +" << c.GrowX << " x +" << c.GrowY);
        const TScale scale{c.Dpi};
        if (c.Dpi != USER_DEFAULT_SCREEN_DPI) {
            // As the system tells a window moved to a screen of another DPI.
            RECT r;
            ::GetWindowRect(w.Handle(), &r);
            const RECT suggested{r.left, r.top, r.left + scale(600), r.top + scale(480)};
            ::SendMessageW(w.Handle(), WM_DPICHANGED, MAKEWPARAM(c.Dpi, c.Dpi),
                           reinterpret_cast<LPARAM>(&suggested));
        }
        // The window sized for a page of the base size and the growth.
        RECT outer, pageArea;
        ::GetWindowRect(w.Handle(), &outer);
        ::GetClientRect(page, &pageArea);
        const int pageWidth = BasePageWidth + c.GrowX, pageHeight = BasePageHeight + c.GrowY;
        ::SetWindowPos(w.Handle(), nullptr, 0, 0,
                       outer.right - outer.left + scale(pageWidth) - pageArea.right,
                       outer.bottom - outer.top + scale(pageHeight) - pageArea.bottom,
                       SWP_NOMOVE | SWP_NOZORDER);
        // As large as asked, or a little more where the least size is more.
        ::GetClientRect(page, &pageArea);
        ASSERT_GE(pageArea.right, scale(pageWidth));
        ASSERT_LE(pageArea.right, scale(pageWidth) + scale(8));
        ASSERT_GE(pageArea.bottom, scale(pageHeight));
        ASSERT_LE(pageArea.bottom, scale(pageHeight) + scale(8));

        for (const TControlSpec& spec : WindowControls()) {
            SCOPED_TRACE(spec.Caption);
            const TDipRect want =
                PlaceIn(spec, scale.Dip(pageArea.right), scale.Dip(pageArea.bottom));
            const RECT got = PlaceInParent(w.Control(spec.Id));
            EXPECT_NEAR(got.left, scale(want.Left), 2);
            EXPECT_NEAR(got.right - got.left, scale(want.Width), 3);
            if (spec.Kind == TControlKind::Label || spec.Kind == TControlKind::CountLabel) {
                // A label is as high as its text, which may be more than its
                // row (but for a pixel where the controls around leave no more).
                EXPECT_LE(got.top, scale(want.Top) + 1);
                EXPECT_GE(got.bottom - got.top, TextLineHeight(w.Control(spec.Id)) - 1);
            } else {
                EXPECT_NEAR(got.top, scale(want.Top), 2);
                EXPECT_NEAR(got.bottom - got.top, scale(want.Height), 3);
            }
            // The rich edit control keeps its font in its own terms.
            if (spec.Kind != TControlKind::Log) {
                EXPECT_EQ(FontPixelHeight(w.Control(spec.Id)), scale(spec.FontHeight));
            }
        }
        EXPECT_EQ(::SendMessageW(w.Control(TControlId::ListBox1), LB_GETHORIZONTALEXTENT, 0, 0),
                  scale(w.Model().Sources().ScrollWidth(13)));

        // The least size keeps the least client area and cuts nothing off.
        MINMAXINFO limits{};
        ::SendMessageW(w.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        ::SetWindowPos(w.Handle(), nullptr, 0, 0, limits.ptMinTrackSize.x, limits.ptMinTrackSize.y,
                       SWP_NOMOVE | SWP_NOZORDER);
        RECT client;
        ::GetClientRect(w.Handle(), &client);
        EXPECT_GE(client.right, scale(MinimumClientWidth));
        EXPECT_GE(client.bottom, scale(MinimumClientHeight));
        ExpectNothingCutOff(w);
    }
}

} // namespace
} // namespace vellimor::test
