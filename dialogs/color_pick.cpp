#include "dialogs/color_pick.h"

#include "resources/dialogs_ids.h"
#include "uikit/look.h"
#include "win/paint_buffer.h"
#include "win/wtext.h"

namespace lc {
namespace {

// Places of the controls, in client pixels, beside the painted areas.
constexpr RECT kPreviousLabel{252, 12, 314, 26};
constexpr RECT kCurrentLabel{318, 12, 380, 26};
constexpr RECT kPreviousSwatch{252, 30, 316, 80};
constexpr RECT kCurrentSwatch{316, 30, 380, 80};
constexpr int kLabelLeft = 312, kEditLeft = 330, kEditWidth = 50, kEditHeight = 20;
constexpr int kEditTops[3] = {135, 163, 191};
constexpr RECT kOkButton{312, 335, 392, 359};
constexpr RECT kCancelButton{312, 367, 392, 391};
constexpr int kMarkerHalf = 3;    // the field marker: 6 x 6 pixels inside a black line
constexpr int kTriangleSize = 6;  // the hue marker

constexpr COLORREF kMarkBlack = RGB(0, 0, 0);
constexpr COLORREF kMarkWhite = RGB(255, 255, 255);
constexpr COLORREF kSwatchFrame = RGB(0x80, 0x80, 0x80);

RECT ToRECT(const Rect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

// Moves without repainting, as LayOut runs while the dialog is still being initialised.
void Place(HWND dialog, int id, const RECT& r) {
    MoveWindow(GetDlgItem(dialog, id), r.left, r.top, Width(r), Height(r), FALSE);
}

void Blit(HDC dc, const DibSection& image, int x, int y) {
    if (!image.bitmap) return;
    MemoryDC memory(dc);
    memory.SelectBitmap(image.bitmap.borrow());
    BitBlt(dc, x, y, image.width, image.height, memory.dc(), 0, 0, SRCCOPY);
}

}  // namespace

// ---- CDlgColorPick ----

CDlgColorPick::CDlgColorPick() : CXEditDialog(IDD_COLOR_PICK) {
    model_.Start(kDefaultSwatchColour);
    SetNoErase(true);  // the paint covers the whole client area
}

bool CDlgColorPick::OnInitDialog() {
    red_.AttachItem(hwnd(), IDC_CP_RED);
    green_.AttachItem(hwnd(), IDC_CP_GREEN);
    blue_.AttachItem(hwnd(), IDC_CP_BLUE);
    // Three digits are enough for 255, but 999 fits too, so the limit alone does not keep a
    // channel in range.
    for (CXEdit* edit : {&red_, &green_, &blue_}) edit->Send(EM_LIMITTEXT, 3);
    LayOut();
    CXEditDialog::OnInitDialog();  // the buttons, and centred once the size is known
    BuildHueBar();
    SetEdits();
    return true;
}

// Sizes the window from the wanted client area and places the controls in pixels, so that they
// line up with the painted areas, which are in pixels too.
void CDlgColorPick::LayOut() {
    RECT frame{0, 0, kClientWidth, kClientHeight};
    // Grows the client size by the border and caption that the window's own styles call for. The
    // left and top edges can become negative, so only the width and height are used below.
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongW(hwnd(), GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongW(hwnd(), GWL_EXSTYLE)));
    SetWindowPos(hwnd(), nullptr, 0, 0, Width(frame), Height(frame),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Place(hwnd(), IDC_CP_PREVIOUS_LABEL, kPreviousLabel);
    Place(hwnd(), IDC_CP_CURRENT_LABEL, kCurrentLabel);
    Place(hwnd(), IDC_CP_PREVIOUS, kPreviousSwatch);
    Place(hwnd(), IDC_CP_CURRENT, kCurrentSwatch);
    const int labels[3] = {IDC_CP_RED_LABEL, IDC_CP_GREEN_LABEL, IDC_CP_BLUE_LABEL};
    const int edits[3] = {IDC_CP_RED, IDC_CP_GREEN, IDC_CP_BLUE};
    for (int i = 0; i < 3; ++i) {
        // The red row, with top 135, has its label from (312, 138) to (328, 155) and its edit from
        // (330, 135) to (380, 155).
        const int top = kEditTops[i];
        Place(hwnd(), labels[i], RECT{kLabelLeft, top + 3, kEditLeft - 2, top + kEditHeight});
        Place(hwnd(), edits[i], RECT{kEditLeft, top, kEditLeft + kEditWidth, top + kEditHeight});
    }
    Place(hwnd(), IDOK, kOkButton);
    Place(hwnd(), IDCANCEL, kCancelButton);
}

// Gives a control's place in the dialog's client coordinates, or an empty rectangle if there is no
// such control.
RECT CDlgColorPick::ChildRect(int id) const {
    RECT r{};
    const HWND child = GetDlgItem(hwnd(), id);
    if (!child) return r;
    GetWindowRect(child, &r);
    // The rectangle is mapped from the screen as two points, its top left and bottom right
    // corners.
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void CDlgColorPick::SetEdits() {
    const Rgb3 c = ChannelsOf(model_.current());
    // Setting a text sends EN_CHANGE at once. Without the flag, the new red would be read back
    // together with the old green and blue.
    settingEdits_ = true;
    red_.SetText(FromInt(c.r));
    green_.SetText(FromInt(c.g));
    blue_.SetText(FromInt(c.b));
    settingEdits_ = false;
}

// Reads all three edits whichever one changed, because the model takes the channels together.
void CDlgColorPick::ReadEdits() {
    int values[3] = {};
    CXEdit* edits[3] = {&red_, &green_, &blue_};
    for (int i = 0; i < 3; ++i) {
        const ChannelText channel = ReadChannelText(edits[i]->GetText());
        values[i] = channel.value;
        if (channel.rewrite) {
            settingEdits_ = true;
            edits[i]->SetText(channel.text);
            // Setting the text puts the caret at the start; this moves it behind the last digit so
            // that typing can go on there.
            edits[i]->Send(EM_SETSEL, channel.text.size(), channel.text.size());
            settingEdits_ = false;
        }
    }
    if (model_.EditsChanged(values[0], values[1], values[2])) Invalidate();
}

// Carries out what the model asks for after a mouse message. The requests are independent, so one
// click can refill the edits, repaint and close; closing comes last.
void CDlgColorPick::React(const CXColorPickModel::Reaction& reaction) {
    // With the capture, a drag goes on receiving moves when the pointer leaves the window.
    if (reaction.capture) SetCapture(hwnd());
    if (reaction.setEdits) SetEdits();
    if (reaction.repaint) Invalidate();
    if (reaction.closeOk) EndModal(IDOK);
}

void CDlgColorPick::OnCancel() {
    model_.Cancel();
    EndModal(IDCANCEL);
}

// A row of the bar has one colour that depends on its height alone, so the bitmap is built once
// and serves for every chosen colour.
void CDlgColorPick::BuildHueBar() {
    const int width = pick::kHueBar.Width(), height = pick::kHueBar.Height();
    hueBar_ = CreateDibSection(width, height);
    if (!hueBar_.bits) return;
    for (int k = 0; k < height; ++k) {
        const DWORD pixel = PixelOf(HueBarColour(k));
        for (int x = 0; x < width; ++x) hueBar_.bits[k * width + x] = pixel;
    }
}

void CDlgColorPick::BuildField() {
    const int hue = model_.positions().hue;
    // The field depends only on the hue, so moving the marker within it reuses the bitmap. The
    // bitmap itself is created once and refilled for each new hue.
    if (fieldHue_ == hue && field_.bits) return;
    if (!field_.bits) field_ = CreateDibSection(pick::kField.Width(), pick::kField.Height());
    // fieldHue_ is left as it was, so the next paint tries again.
    if (!field_.bits) return;
    for (int y = 0; y < field_.height; ++y) {
        for (int x = 0; x < field_.width; ++x)
            field_.bits[y * field_.width + x] = PixelOf(FieldColour(hue, x, y));
    }
    GdiFlush();
    fieldHue_ = hue;
}

void CDlgColorPick::Paint(HDC dc) {
    const RECT client = ClientRect();
    FillSolid(dc, client, CColor::kDialogBackground);

    // The previous and the current colour side by side, in one frame.
    const RECT previous = ChildRect(IDC_CP_PREVIOUS), current = ChildRect(IDC_CP_CURRENT);
    // The controls give only the places here; the colours are painted by the dialog itself.
    FillSolid(dc, previous, model_.previous());
    FillSolid(dc, current, model_.current());
    RECT both{};
    UnionRect(&both, &previous, &current);
    // The swatches join at x = 316, so their union is (252, 30) to (380, 80), and the frame runs
    // round it from (251, 29) to (381, 81).
    InflateRect(&both, 1, 1);
    DrawFrameRect(dc, both, CColor::kFrame);

    // The palette; the cell of the current colour in black with white inside.
    DrawFrameRect(dc, ToRECT(pick::kPaletteFrame), CColor::kFrame);
    for (int cell = 0; cell < pick::kPaletteCells; ++cell) {
        RECT r = ToRECT(PaletteCellRect(cell));
        FillSolid(dc, r, kPickPalette[cell]);
        // The mark follows the colour and not the last click, so a colour typed into the edits
        // marks its cell too.
        if (kPickPalette[cell] != model_.current()) continue;
        DrawFrameRect(dc, r, kMarkBlack);
        InflateRect(&r, -1, -1);
        DrawFrameRect(dc, r, kMarkWhite);
    }

    // The field for the current hue, its frame, and the marker at value and saturation.
    BuildField();
    Blit(dc, field_, pick::kField.left, pick::kField.top);
    RECT around = ToRECT(pick::kField);
    InflateRect(&around, 1, 1);
    DrawFrameRect(dc, around, CColor::kFrame);
    const PickPositions& pos = model_.positions();
    const int mx = pick::kField.left + pos.value, my = pick::kField.top + pos.saturation;
    // A white outline inside a black one stays visible on light and dark parts of the field alike.
    RECT marker{mx - kMarkerHalf, my - kMarkerHalf, mx + kMarkerHalf, my + kMarkerHalf};
    DrawFrameRect(dc, marker, kMarkWhite);
    InflateRect(&marker, 1, 1);
    DrawFrameRect(dc, marker, kMarkBlack);

    // The hue bar, its frame and the triangle pointing at the hue.
    Blit(dc, hueBar_, pick::kHueBar.left, pick::kHueBar.top);
    RECT bar = ToRECT(pick::kHueBar);
    InflateRect(&bar, 1, 1);
    DrawFrameRect(dc, bar, CColor::kFrame);
    const int tx = pick::kHueBar.right, ty = pick::kHueBar.top + pos.hue;
    // The pen is declared before its selection and so outlives it; a pen must not be deleted while
    // it is selected.
    Pen pen = SolidPen(kMarkBlack);
    Select selectPen(dc, pen.get());
    // The tip touches the bar's right edge. At hue position 100 it lies 100 pixels below the bar's
    // top, and the base runs from 94 to 106. Polyline does not close a figure, so the first point
    // is repeated.
    const POINT triangle[4] = {{tx, ty},
                               {tx + kTriangleSize, ty - kTriangleSize},
                               {tx + kTriangleSize, ty + kTriangleSize},
                               {tx, ty}};
    Polyline(dc, triangle, 4);
}

LRESULT CDlgColorPick::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT:
            PaintClientBuffered(hwnd(), [this](HDC dc, const RECT&) { Paint(dc); });
            return 0;
        case WM_LBUTTONDOWN: {
            const POINT p = PointFromLParam(lp);
            React(model_.ButtonDown({p.x, p.y}));
            return 0;
        }
        case WM_MOUSEMOVE: {
            const POINT p = PointFromLParam(lp);
            // Moves are passed on whether or not a button is down; the dialog keeps no drag state
            // of its own.
            React(model_.Move({p.x, p.y}));
            return 0;
        }
        case WM_LBUTTONUP:
            // ReleaseCapture sends WM_CAPTURECHANGED to this window before it returns, so one
            // release calls ButtonUp twice, and the model has to accept that.
            if (GetCapture() == hwnd()) ReleaseCapture();
            model_.ButtonUp();
            return 0;
        // Ends a drag also when another window takes the capture and no button release arrives.
        case WM_CAPTURECHANGED: model_.ButtonUp(); return 0;
        case WM_LBUTTONDBLCLK: {
            const POINT p = PointFromLParam(lp);
            React(model_.DoubleClick({p.x, p.y}));
            return 0;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wp);
            if (HIWORD(wp) == EN_CHANGE && (id == IDC_CP_RED || id == IDC_CP_GREEN || id == IDC_CP_BLUE)) {
                // Changes made by SetEdits or ReadEdits stop here. OK, Cancel and other commands
                // go on to the base class.
                if (!settingEdits_) ReadEdits();
                return 0;
            }
            break;
        }
    }
    return CXEditDialog::OnMessage(msg, wp, lp);
}

// ---- CXColorPickCtl ----

namespace {
constexpr RECT kSwatch{0, 0, 40, 22};
constexpr int kButtonLeft = 44;
}  // namespace

CXColorPickCtl::CXColorPickCtl() : CXDialogBase(IDD_COLOR_PICK_CTL) {
    SetNoErase(true);
}

// Creates the control as a child of the host where the placeholder stands. Fails if the
// placeholder is missing or the control already has a window.
bool CXColorPickCtl::Attach(HWND host, int placeholderId) {
    const HWND placeholder = GetDlgItem(host, placeholderId);
    if (!placeholder || hwnd()) return false;
    RECT r{};
    GetWindowRect(placeholder, &r);
    // A child window is positioned in its parent's client coordinates, not the screen's.
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&r), 2);
    ShowWindow(placeholder, SW_HIDE);
    if (!Create(host)) return false;
    // In the placeholder's place in the tab order too.
    SetWindowPos(hwnd(), placeholder, r.left, r.top, Width(r), Height(r), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    const RECT client = ClientRect();
    // The button takes the width right of the swatch: a control 120 pixels wide gives it 76. It
    // was attached in OnInitDialog, which runs during Create.
    MoveWindow(button_.hwnd(), kButtonLeft, 0, client.right - kButtonLeft, client.bottom, TRUE);
    return true;
}

bool CXColorPickCtl::OnInitDialog() {
    button_.AttachItem(hwnd(), IDC_CP_BUTTON);
    button_.SetLook(nullptr, -1, DefaultButtonSkin());
    return false;  // the host's first control keeps the focus
}

// May be called before Attach: the colour is kept and shown at the first paint.
void CXColorPickCtl::SetColour(Colour colour) {
    colour_ = colour;
    if (hwnd()) Invalidate();
}

void CXColorPickCtl::Paint(HDC dc) {
    FillSolid(dc, ClientRect(), backgroundColor());
    DrawFrameRect(dc, kSwatch, kSwatchFrame);
    RECT inside = kSwatch;
    InflateRect(&inside, -1, -1);
    FillSolid(dc, inside, colour_);
}

// Returns false and keeps the old colour unless the dialog ends with OK.
bool CXColorPickCtl::PickColour() {
    CDlgColorPick dialog;
    dialog.SetColour(colour_);
    // The owner is the top-level window, since a modal dialog has to disable that and not just
    // this child. Before Attach there is no owner.
    if (dialog.RunModal(hwnd() ? GetAncestor(hwnd(), GA_ROOT) : nullptr) != IDOK) return false;
    SetColour(dialog.current());
    return true;
}

LRESULT CXColorPickCtl::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT:
            PaintClientBuffered(hwnd(), [this](HDC dc, const RECT&) { Paint(dc); });
            return 0;
        case WM_COMMAND:
            if (LOWORD(wp) == IDC_CP_BUTTON && HIWORD(wp) == BN_CLICKED) {
                PickColour();
                return 0;
            }
            break;
    }
    return CXDialogBase::OnMessage(msg, wp, lp);
}

}  // namespace lc
