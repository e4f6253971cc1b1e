// Painting of the tree window: the model's paint plan carried out with GDI.
#include "uikit/look.h"
#include "uikit/win_rect.h"
#include "win/wtext.h"
#include "workspace/tree_grid.h"

namespace lc {
namespace {

// Carries out a paint plan for the tree with GDI calls. Paint fills the background, sets up the
// device context, and has PlanDrawnRows hand rows one at a time to DrawRow, which gets its
// positions, colours and most of its text from the plan. The drop mark and the marquee come after
// the rows, so they lie on top. Rows rely on the font and background mode Paint selected
// beforehand.
constexpr UINT kOneLine = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
constexpr UINT kLines = DT_LEFT | DT_TOP | DT_NOPREFIX;  // breaks only at line breaks

void DrawTextIn(HDC dc, TextView text, const Rect& where, UINT format) {
    if (text.empty() || IsEmptyRect(where)) return;
    RECT r = ToRECT(where);
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.data()), int(text.size()), &r, format);
}

}  // namespace

void CXTreeGridCtrl::DrawRow(HDC dc, const CXRowPaint& row, HPEN linePen) {
    const CXRowGeometry& g = row.geometry;
    if (row.filled) FillSolid(dc, ToRECT(row.fill), row.fillColour);
    if (row.icon >= 0 && icons_) icons_->Draw(row.icon, dc, g.iconCell.left, g.iconCell.top);
    SetTextColor(dc, row.textColour);
    switch (row.kind) {
        case CXRowPaint::NOTE: {
            DrawTextIn(dc, row.labelText, row.label, kLines);
            FillSolid(dc, ToRECT(row.body), kBoxFill);
            if (row.bodyOutlined) DrawFrameRect(dc, ToRECT(row.body), kBodyOutline);
            const Text body = model_->GetNodeText(row.node, TK_BODY);
            SetTextColor(dc, kBodyText);
            DrawTextIn(dc, body, row.bodyText, kLines);
            if (row.hasGrip) FillSolid(dc, ToRECT(row.grip), kGripFill);
            break;
        }
        case CXRowPaint::PARAM:
            DrawTextIn(dc, row.labelText, row.label, kOneLine);
            FillSolid(dc, ToRECT(row.param), kBoxFill);
            DrawFrameRect(dc, ToRECT(row.param), kParamOutline);
            SetTextColor(dc, kParamText);
            DrawTextIn(dc, row.paramValue, row.paramText, kOneLine);
            break;
        case CXRowPaint::PLAIN: DrawTextIn(dc, row.labelText, row.label, kOneLine); break;
    }
    Select pen(dc, linePen);
    for (const CXLine& l : row.lines) {
        MoveToEx(dc, l.x0, l.y0, nullptr);
        LineTo(dc, l.x1, l.y1);
    }
    if (row.glyph >= 0) SmallImages().Draw(row.glyph, dc, row.glyphAt.x, row.glyphAt.y);
}

void CXTreeGridCtrl::Paint(HDC dc) {
    const Rect& area = model_->DrawRect();
    CXTreePaintState state;
    state.palette = TreePalette(hwnd() && GetFocus() == hwnd());
    state.icons = icons_ != nullptr;
    FillSolid(dc, ToRECT(area), kTreeBackground);
    if (barView_.IsShown()) bar_.Invalidate();

    DcState saved(dc);
    SelectObject(dc, NormalFont().get());
    SetBkMode(dc, TRANSPARENT);
    const Pen linePen = SolidPen(state.palette.lines);
    PlanDrawnRows(*model_, state, [&](const CXRowPaint& row) { DrawRow(dc, row, linePen.get()); });

    int dropTop = 0;
    if (CXTreeNode* drop = model_->DropNode(); drop && DrawnTop(drop, dropTop)) {
        const CXDropMark mark = PlanDropMark(*model_, drop, dropTop, model_->DropMode());
        FillSolid(dc, ToRECT(mark.band), state.palette.selectionBack);
        if (!IsEmptyRect(mark.bar)) FillSolid(dc, ToRECT(mark.bar), state.palette.selectionBack);
    }
    if (marqueeActive_) {
        const Rect band = MarqueeClientRect(marqueeRect_, model_->ScrollPos());
        const Pen dotted(CreatePen(PS_DOT, 1, kMarqueeColour));
        Select pen(dc, dotted.get());
        Select brush(dc, GetStockObject(NULL_BRUSH));
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, kTreeBackground);
        Rectangle(dc, band.left, band.top, band.right, band.bottom);
    }
}

// Keeps the first match while the walk runs on, and leaves top untouched when the node is not
// found.
bool CXTreeGridCtrl::DrawnTop(const CXTreeNode* node, int& top) {
    bool found = false;
    model_->ForEachDrawnRow([&](CXTreeNode* n, int rowTop) {
        if (!found && n == node) found = true, top = rowTop;
    });
    return found;
}

}  // namespace lc
