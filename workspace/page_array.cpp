#include "workspace/page_array.h"

#include <algorithm>

#include "uikit/look.h"
#include "uikit/menu.h"
#include "uikit/message_box.h"
#include "win/paint_buffer.h"

namespace lc {
namespace {

enum TabMenu { kMenuRename = 1, kMenuProperties = 2, kMenuAddPage = 3, kMenuDeletePage = 4 };
constexpr int kAddTabIndex = -2;

bool FileExistsAtAll(const Text& path) {
    return GetFileAttributesW(reinterpret_cast<const wchar_t*>(path.c_str())) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

CXPageArrayCtrl::CXPageArrayCtrl() {
    pages_.reserve(100);
}

CXPageArrayCtrl::~CXPageArrayCtrl() {
    // Every page with its panels first, then the parts.
    pages_.clear();
    Destroy();
}

bool CXPageArrayCtrl::Create(const RECT& rect, HWND parent) {
    if (!Window::Create(kDefaultClass, 0, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, kId))
        return false;
    const int width = Width(rect);
    if (!toolbar_.Create(hwnd())) return false;
    toolbar_.SetActions(this);
    toolbarWidth_ = toolbar_.ButtonsEnd();
    headerHeight_ = toolbar_.FindButtonHeight() + kBandHeight;
    MoveWindow(toolbar_.hwnd(), width - toolbarWidth_, 0, toolbarWidth_, headerHeight_, TRUE);
    ShowWindow(toolbar_.hwnd(), SW_SHOWNA);

    const int tabTop = headerHeight_ < 30 ? headerHeight_ - 25 : kBandHeight;
    if (!tabs_.Create(hwnd(), RECT{0, tabTop, width - toolbarWidth_, headerHeight_})) return false;
    tabs_.SetFont(TheFonts().Get(kFontNormal));
    tabs_.SetEventCallback([this](int event, int index) { OnTabEvent(event, index); });
    tabs_.AddAddTab(RGB(255, 255, 255));
    tabs_.SetDragEnabled(editMode_);

    const RECT none{0, 0, 0, 0};
    if (!verticalBar_.Create(kVerticalBarId, none, hwnd(), true)) return false;
    if (!horizontalBar_.Create(kHorizontalBarId, none, hwnd(), false)) return false;
    const RECT client = ClientRect();
    Layout(client.right, client.bottom);
    return true;
}

// ---- pages

CXPageCtrl* CXPageArrayCtrl::Page(int index) const {
    return index >= 0 && index < PageCount() ? pages_[size_t(index)].get() : nullptr;
}

CXPageCtrl* CXPageArrayCtrl::AppendPage(TextView name, Colour colour) {
    if (colour == kDefaultColour) colour = kDefaultPageColour;
    RECT area = ClientRect();
    area.top += headerHeight_;
    auto page = std::make_unique<CXPageCtrl>();
    if (!page->Create(hwnd(), area, PageCount() + kFirstPageId, this)) return nullptr;
    page->SetColour(colour);
    pages_.push_back(std::move(page));
    if (current_ < 0) ShowPage(0);
    tabs_.AddTab(Text(name), colour & 0xFFFFFF);
    return pages_.back().get();
}

int CXPageArrayCtrl::IndexOfPage(const CXPageCtrl* page) const {
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].get() == page) return int(i);
    }
    return -1;
}

Text CXPageArrayCtrl::GetPageName(const CXPageCtrl* page) const {
    const int index = IndexOfPage(page);
    return index < 0 ? Text() : PageName(index);
}

void CXPageArrayCtrl::SelectPage(int index) {
    tabs_.Select(index);
    if (index >= 0) ShowPage(index);
}

void CXPageArrayCtrl::ShowPage(int index) {
    if (index == current_ || !Page(index)) return;
    if (CXPageCtrl* shown = CurrentPage()) {
        // Keys must not go on to a hidden panel: the dialog manager's walk for a typed key then
        // never ends under Wine, and what is typed there is lost from sight.
        const HWND focus = GetFocus();
        if (focus && (focus == shown->hwnd() || IsChild(shown->hwnd(), focus))) SetFocus(hwnd());
        ShowWindow(shown->hwnd(), SW_HIDE);
    }
    current_ = index;
    UpdateScrollBars();
    CXPageCtrl* page = CurrentPage();
    horizontalBar_.SetPos(page->horizontalOffset);
    verticalBar_.SetPos(page->verticalOffset);
    ShowWindow(page->hwnd(), SW_SHOW);
}

void CXPageArrayCtrl::StepPage(bool forward) {
    const int n = PageCount();
    if (n == 0) return;
    const int s = tabs_.selected();
    const int next = forward ? (s + 1 >= n ? 0 : s + 1) : (s <= 0 ? n - 1 : s - 1);
    SelectPage(next);
}

void CXPageArrayCtrl::AddPageWithDialog() {
    const auto& dialog = TheWorkspaceHooks().editPage;
    if (!dialog) return;
    Text name;
    Colour colour = kDefaultPageColour;
    if (!dialog(GetAncestor(hwnd(), GA_ROOT), CXDialogBase::kModeAdd, name, colour)) return;
    if (!AppendPage(name, colour)) return;
    SelectPage(PageCount() - 1);
    NoteWorkspaceChanged();
}

void CXPageArrayCtrl::EditPage(int index) {
    CXPageCtrl* page = Page(index);
    const auto& dialog = TheWorkspaceHooks().editPage;
    if (!page || !dialog) return;
    Text name = PageName(index);
    Colour colour = page->colour();
    if (!dialog(GetAncestor(hwnd(), GA_ROOT), CXDialogBase::kModeModify, name, colour)) return;
    // The dialog ran modally: the page may be gone by now.
    page = Page(index);
    if (!page) return;
    tabs_.SetTabText(index, name);
    tabs_.SetTabColor(index, colour & 0xFFFFFF);
    page->SetColour(colour);
    tabs_.Invalidate();
    SelectPage(index);
    NoteWorkspaceChanged();
}

void CXPageArrayCtrl::AskDeletePage(int index) {
    if (PageCount() <= 1 || !Page(index)) return;
    const Text question = u"Do you want to delete page '" + PageName(index) + u"'?";
    if (CXMessageBox::Show(question, kBoxYesNo, kIconWarning) != kResultYes) return;
    if (PageCount() <= 1 || !Page(index)) return;
    DeletePage(index);
    SelectPage(index == 0 ? 0 : index - 1);
    NoteWorkspaceChanged();
}

void CXPageArrayCtrl::DeletePage(int index) {
    if (!Page(index)) return;
    if (TheEditFloat().IsOpen()) TheEditFloat().Close(0);
    pages_.erase(pages_.begin() + index);
    tabs_.RemoveTab(index);
    current_ = -1;
}

void CXPageArrayCtrl::RenamePageInPlace(int index) {
    if (!Page(index)) return;
    CXEditRequest request;
    request.rect = tabs_.TabEditRect(index);
    request.parent = tabs_.hwnd();
    request.text = PageName(index);
    request.font = TheFonts().Get(kFontNormal);
    request.selectAll = true;
    request.completion = [this](const CXEditRequest& done) { OnRenameDone(done); };
    TheEditFloat().Open(request);
}

void CXPageArrayCtrl::OnRenameDone(const CXEditRequest& request) {
    const int index = tabs_.selected();
    if (request.committed && Page(index) && PageName(index) != request.text) {
        tabs_.SetTabText(index, request.text);
        NoteWorkspaceChanged();
    }
    tabs_.Invalidate();
}

Text CXPageArrayCtrl::BuildTabMenu(int index, CXMenu& menu) const {
    const bool onPage = index >= 0 && Page(index);
    menu.AddItem("Rename Page\tDouble Click", kMenuRename, onPage, kImageRename);
    menu.AddItem("Edit Properties", kMenuProperties, onPage, kImageEdit);
    menu.AddItem("Add Page\tCtrl+T", kMenuAddPage, true, kImageAddPage);
    menu.AddItem("Delete Page", kMenuDeletePage, onPage && PageCount() > 1, kImageDelete);
    return onPage ? u"Page " + PageName(index) : Text(u"Options");
}

void CXPageArrayCtrl::ShowTabMenu(int index) {
    if (index == -1) index = kAddTabIndex;
    CXMenu menu;
    menu.LoadImages();
    const Text title = BuildTabMenu(index, menu);
    switch (ShowContextMenu(title, menu, hwnd())) {
        case kMenuRename:
            SelectPage(index);
            RenamePageInPlace(index);
            break;
        case kMenuProperties: EditPage(index); break;
        case kMenuAddPage: AddPageWithDialog(); break;
        case kMenuDeletePage: AskDeletePage(index); break;
    }
}

void CXPageArrayCtrl::OnTabEvent(int event, int index) {
    switch (event) {
        case CXTabHeader::kSelected:
            if (index >= 0) ShowPage(index);
            break;
        case CXTabHeader::kDoubleClick: RenamePageInPlace(index); break;
        case CXTabHeader::kRightClick: ShowTabMenu(index); break;
        case CXTabHeader::kAddClick: AddPageWithDialog(); break;
        case CXTabHeader::kMoved: {
            const int s = tabs_.selected();
            if (!Page(index) || !Page(s)) break;
            std::swap(pages_[size_t(index)], pages_[size_t(s)]);
            current_ = index;
            NoteWorkspaceChanged();
            break;
        }
    }
}

void CXPageArrayCtrl::AddPanelAtCursor() {
    CXPageCtrl* page = CurrentPage();
    if (!page) return;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(page->hwnd(), &p);
    page->AddPanelWithDialog(p);
}

bool CXPageArrayCtrl::HandleKey(int key, bool ctrl, bool shift) {
    if (key != VK_TAB) return false;
    if (ctrl) {
        StepPage(!shift);
        TheToolTip().Hide();
    } else if (CXPageCtrl* page = CurrentPage()) {
        page->FocusNextPanel(!shift);
    }
    return true;
}

// ---- modes

void CXPageArrayCtrl::SetEditMode(bool on) {
    editMode_ = on;
    tabs_.SetDragEnabled(on);
    for (const auto& page : pages_) {
        for (int i = 0; i < page->PanelCount(); ++i) page->Panel(i)->SetEditMode(on);
    }
    RefreshToolbar();
}

void CXPageArrayCtrl::SetGridSnapping(bool on, int size) {
    gridSnap_ = on;
    gridSize_ = size;
    const int g = grid();
    for (const auto& page : pages_) {
        for (int i = 0; i < page->PanelCount(); ++i) {
            CXGroupWnd* panel = page->Panel(i);
            panel->SetGrid(g);
            if (g < 1) continue;
            const RECT before = page->PanelRect(panel);
            panel->SnapToGrid();
            const RECT after = page->PanelRect(panel);
            if (!EqualRect(&before, &after)) NoteWorkspaceChanged();
        }
    }
    RefreshToolbar();
}

void CXPageArrayCtrl::SetToolbarActions(CXToolbarActions* actions) {
    toolbar_.SetActions(actions ? actions : this);
    RefreshToolbar();
}

// ---- panels and scrolling

void CXPageArrayCtrl::AttachPanel(CXGroupWnd& panel) {
    panel.SetDragCallback(&CXPageArrayCtrl::OnPanelDrag, this);
}

void CXPageArrayCtrl::OnPanelDrag(int code, void* context) {
    auto* self = static_cast<CXPageArrayCtrl*>(context);
    if (code == DRAG_STEP) self->UpdateScrollBars();
    if (code == DRAG_END) self->NormalizePanels(self->CurrentPage());
}

void CXPageArrayCtrl::UpdateScrollBars() {
    CXPageCtrl* page = CurrentPage();
    if (!page) return;
    const RECT client = ClientRect();
    const int cx = client.right, cy = client.bottom;
    int areaWidth = cx, areaHeight = cy - headerHeight_;
    RECT b = page->GetPanelsBounds();
    b.bottom += kBottomMargin;
    const bool needH = b.left < 0 || b.right > cx;
    const bool needV = b.top < 0 || b.bottom > cy;
    if (needH) {
        horizontalBarRect_ = RECT{0, cy - kBarSize, cx, cy};
        areaHeight -= kBarSize;
    }
    if (needV) {
        verticalBarRect_ = RECT{cx - kBarSize, headerHeight_, cx, cy};
        areaWidth -= kBarSize;
        if (needH) {
            horizontalBarRect_.right -= kBarSize;
            verticalBarRect_.bottom -= kBarSize;
        }
    }
    if (needH) {
        const RECT& r = horizontalBarRect_;
        MoveWindow(horizontalBar_.hwnd(), r.left, r.top, Width(r), Height(r), TRUE);
        horizontalBar_.SetRange(std::max<int>(b.right, cx) - std::min<int>(b.left, 0) + kRangeMargin, cx,
                                kLineStep);
    } else {
        page->horizontalOffset = 0;
        horizontalBar_.SetPos(0);
    }
    if (needV) {
        const RECT& r = verticalBarRect_;
        MoveWindow(verticalBar_.hwnd(), r.left, r.top, Width(r), Height(r), TRUE);
        verticalBar_.SetRange(std::max<int>(b.bottom, cy) - std::min<int>(b.top, 0) + kRangeMargin, cy,
                              kLineStep);
    } else {
        page->verticalOffset = 0;
        verticalBar_.SetPos(0);
    }
    ShowWindow(horizontalBar_.hwnd(), needH ? SW_SHOWNA : SW_HIDE);
    ShowWindow(verticalBar_.hwnd(), needV ? SW_SHOWNA : SW_HIDE);
    MoveWindow(page->hwnd(), 0, headerHeight_, areaWidth, std::max(areaHeight, 0), TRUE);
    // The corner between two bars.
    if (needH && needV) InvalidateRect(hwnd(), nullptr, FALSE);
}

void CXPageArrayCtrl::OnScroll() {
    CXPageCtrl* page = CurrentPage();
    if (!page) return;
    const int h = horizontalBar_.Pos(), v = verticalBar_.Pos();
    page->MovePanels(page->horizontalOffset - h, page->verticalOffset - v);
    page->horizontalOffset = h;
    page->verticalOffset = v;
}

void CXPageArrayCtrl::NormalizePanels(CXPageCtrl* page) {
    if (!page || page->PanelCount() == 0) return;
    RECT b = page->GetPanelsBounds();
    b.left += horizontalBar_.Pos();
    b.top += verticalBar_.Pos();
    const int dx = b.left < 0 ? -b.left : 0, dy = b.top < 0 ? -b.top : 0;
    if (dx == 0 && dy == 0) return;
    page->MovePanels(dx, dy);
    NoteWorkspaceChanged();
}

// ---- page files

PageFileMap::Result CXPageArrayCtrl::LoadPages(int count, int present, const std::function<Text(int)>& pathOf) {
    return files_.LoadAll(
        count, present, [&](int i) { return FileExistsAtAll(pathOf(i)); },
        [&](int i, PageFileMap::Result& result) { return LoadPage(*this, pathOf(i), &result.movedUp); });
}

bool CXPageArrayCtrl::SavePages(const std::function<Text(int)>& pathOf) {
    if (!files_.loaded()) return false;
    bool ok = true;
    const std::vector<int> files = files_.FilesOf(PageCount());
    for (int i = 0; i < PageCount(); ++i)
        if (!SavePage(*this, i, pathOf(files[size_t(i)]))) ok = false;
    return ok;
}

int CXPageArrayCtrl::StoredPageCount() const {
    return files_.StoredPageCount(PageCount());
}

// ---- CXPageCollection

Text CXPageArrayCtrl::PageName(int page) const {
    if (!Page(page) || page >= int(tabs_.model().tabs.size())) return Text();
    return tabs_.model().tabs[size_t(page)].text;
}

Colour CXPageArrayCtrl::PageColour(int page) const {
    return Page(page) ? Page(page)->colour() : kDefaultPageColour;
}

int CXPageArrayCtrl::PanelCount(int page) const {
    return Page(page) ? Page(page)->PanelCount() : 0;
}

PanelData CXPageArrayCtrl::Panel(int page, int panel) const {
    PanelData data;
    const CXPageCtrl* p = Page(page);
    if (!p || panel < 0 || panel >= p->PanelCount()) return data;
    const CXGroupWnd* g = p->Panel(panel);
    RECT r = p->PanelRect(g);
    OffsetRect(&r, p->horizontalOffset, p->verticalOffset);
    data.name = g->GetName();
    data.rect = Rect{r.left, r.top, r.right, r.bottom};
    data.colour = g->GetColour();
    data.tree = &g->tree().model();
    return data;
}

CXTreeModel* CXPageArrayCtrl::AddPanelFromData(const CXArchive& record, TextView name) {
    if (pages_.empty()) return nullptr;
    CXGroupWnd* panel = pages_.back()->AddPanelFromData(record, name);
    return panel ? &panel->tree().model() : nullptr;
}

// ---- window

void CXPageArrayCtrl::Layout(int width, int height) {
    if (!tabs_.hwnd()) return;
    MoveWindow(tabs_.hwnd(), 0, kBandHeight, width - toolbarWidth_, headerHeight_ - kBandHeight, TRUE);
    MoveWindow(toolbar_.hwnd(), width - toolbarWidth_, 0, toolbarWidth_, headerHeight_, TRUE);
    for (const auto& page : pages_) {
        MoveWindow(page->hwnd(), 0, headerHeight_, width, std::max(height - headerHeight_, 0), TRUE);
    }
    UpdateScrollBars();
}

void CXPageArrayCtrl::Paint(HDC dc) {
    const RECT client = ClientRect();
    FillSolid(dc, RECT{0, 0, client.right, kBandHeight}, kBandColour);
    if (IsWindowVisible(verticalBar_.hwnd()) && IsWindowVisible(horizontalBar_.hwnd())) {
        FillSolid(dc,
                  RECT{verticalBarRect_.left, verticalBarRect_.bottom, verticalBarRect_.right,
                       horizontalBarRect_.bottom},
                  kBandColour);
    }
}

LRESULT CXPageArrayCtrl::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PaintDC paint(hwnd());
            Paint(paint.dc());
            return 0;
        }
        case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wp)); return 0;
        case WM_SIZE: {
            const LRESULT result = Window::OnMessage(msg, wp, lp);
            Layout(LOWORD(lp), HIWORD(lp));
            return result;
        }
        case WM_MOUSEWHEEL:
            if (IsWindowVisible(verticalBar_.hwnd()) && GetFocus() == hwnd()) {
                verticalBar_.ScrollBy(GET_WHEEL_DELTA_WPARAM(wp) < 0 ? kWheelStep : -kWheelStep);
            }
            break;
        case WM_LBUTTONDOWN: SetFocus(hwnd()); break;
        case XWM_SCROLL: OnScroll(); return 0;
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace lc
