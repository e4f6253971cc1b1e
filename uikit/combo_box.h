// The drop-down list of the settings pages. Every entry carries a 32-bit value; the box keeps the
// selected entry's value and text in members and tells its parent of a selection made by the user
// with a posted WM_COMMAND(id, CBN_SELCHANGE) whose lParam is 0. It shows the kit's edit
// background inside the kit's focus frame.
#pragma once

#include <string>

#include "util/text.h"
#include "win/window.h"

namespace lc {

class CXComboBox : public Window {
public:
    bool Create(HWND parent, const RECT& rect, int id,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
    bool Attach(HWND hwnd) { return Window::Attach(hwnd); }
    bool AttachItem(HWND dialog, int id) { return Attach(GetDlgItem(dialog, id)); }

    // Appends an entry; its index, or -1.
    int AddEntry(const std::string& text, int value);
    int AddEntry(const Text& text, int value);  // names of the user's own, such as page names
    // Selects the first entry with the value and returns its index; without one, selects nothing,
    // keeps value 0 and an empty text and returns -1.
    int SelectByValue(int value);
    // The value of the selected entry, or -1 when nothing is selected.
    int SelectedValue() const;
    int value() const { return value_; }
    const std::string& text() const { return text_; }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    void StoreSelection();
    LRESULT Colour(HDC dc) const;

    int value_ = -1;
    std::string text_;
};

}  // namespace lc
