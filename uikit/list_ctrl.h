// The program's multi-column list (find results, backup files). It keeps its rows itself and the
// platform's list view, in virtual mode, asks for the cells it shows; a click on a column header
// sorts by that column, again toggles the direction. Rows have their own colours; the list paints
// off-screen and shows the kit's focus frame on its border.
//
// The list view must be made with LVS_OWNERDATA | LVS_REPORT (Create does so; a template control
// needs both styles) and its parent must be one of our windows, which hands the list its own
// notifications.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "uikit/header_ctrl.h"
#include "uikit/image_list.h"
#include "uikit/list_model.h"
#include "win/accessible.h"
#include "win/window.h"

namespace lc {

struct CXListColumn {
    int type = 2;       // text
    int alignment = 0;  // 0 left, 1 right, 2 centre
    std::string title;
};

class CXListCtrlU : public Window, private CXAccessibleSource {
public:
    // Posted to itself: a reader's default action on a row (wParam), a double click once the
    // reader's call has returned.
    static constexpr UINT kRowActionMessage = WM_APP + 0x23;
    static constexpr int kDefaultColumnWidth = 100;
    static constexpr int kDeselectOneByOne = 64;

    bool Create(HWND parent, const RECT& rect, int id);
    bool Attach(HWND hwnd);
    bool AttachItem(HWND dialog, int id) { return Attach(GetDlgItem(dialog, id)); }

    // Grid lines and full-row selection (virtual mode is a creation style).
    void SetStyles();
    void AddColumns(const std::vector<std::string>& titles);
    void SetColumnAlignments(const std::vector<int>& alignments);
    void SetColumnWidths(const std::vector<int>& widths);
    // Column 0 takes the client width less 25 pixels and the other columns, but no less than
    // `minimum`.
    void StretchFirstColumn(int minimum);
    void SetImageStrip(const CXImageList* strip);
    // Background of rows added from now on (and of the empty list).
    void SetRowColor(COLORREF colour);
    // When on, every change of the rows shows at once; off, call UpdateCount after a batch.
    void SetRedrawOnChange(bool on) { redrawOnChange_ = on; }

    // Rows held by the owner (none: the list's own rows). The list shows the source's rows from
    // now on, sorted by the current column; call again when they changed. The source must outlive
    // its use.
    void SetSource(const CXListSource* source);
    const CXListSource* source() const { return source_; }

    int AddRow(const Text& text, int image = -1);
    void SetCellText(int row, int column, const Text& text);
    void SetUserValue(int row, std::intptr_t value);
    std::intptr_t GetUserValue(int row) const;
    void SetRowImage(int row, int image);
    // The row stays above the others whatever the sort, on its own background.
    void PinRow(int row, COLORREF background);
    // The user value of the selected row, or -1.
    std::intptr_t SelectedValue() const;
    int SelectedRow() const;
    // The row becomes the only selected one and the focused one, scrolled into view.
    void SelectOnly(int row);
    void DeselectAll();
    void DeleteRow(int row);
    void DeleteAll();
    void UpdateCount();
    void Sort(int column, bool ascending);

    int RowCount() const { return source_ ? order_.Count() : rows_.Count(); }
    // What a row shows, whoever holds the rows.
    Text CellText(int row, int column) const;
    int RowImage(int row) const;
    bool RowPinned(int row) const;
    // The source's row shown at `row`, and where a source row is shown (-1: nowhere).
    int SourceRow(int row) const { return source_ ? order_.SourceRow(row) : -1; }
    int RowOfSource(int sourceRow) const { return source_ ? order_.RowOf(sourceRow) : -1; }
    const CXListRows& rows() const { return rows_; }
    const std::vector<CXListColumn>& columns() const { return columns_; }
    int sortColumn() const { return sortColumn_; }
    bool ascending() const { return ascending_; }
    CXHeaderCtrl& header() { return header_; }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    void Bind();
    void Changed(int row);
    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw) const;
    void FillDisplayInfo(NMLVDISPINFOW& info) const;
    void PaintFrame();

    // list_ctrl_access.cpp: a list whose items are the rows (child id = row + 1), the other
    // columns as the row's description
    HWND AccWindow() const override { return hwnd(); }
    int AccChildCount() override;
    bool AccDescribe(int child, CXAccElement& out) override;
    int AccFocus() override;
    void AccSelection(std::vector<int>& children) override;
    bool AccDoDefaultAction(int child) override;
    bool AccSelect(int child, long flags) override;
    void OnItemChanged(const NMLISTVIEW& change);
    void OnRowAction(int row);

    CXHeaderCtrl header_;
    CXListRows rows_;
    const CXListSource* source_ = nullptr;
    mutable CXListOrder order_;  // sorts further as rows are asked for
    std::vector<CXListColumn> columns_;
    int sortColumn_ = -1;
    bool ascending_ = true;
    bool hasRowColor_ = false;
    COLORREF rowColor_ = RGB(0xff, 0xff, 0xf5);
    bool redrawOnChange_ = false;
    const CXImageList* strip_ = nullptr;
    CXAccessibility access_{*this};
};

}  // namespace lc
