// The requests a tree posts to its panel as XWM_TREENOTIFY (wParam: the request; lParam: the node,
// or for TN_KEY the key word), and the record of each one that the panel reads back from the tree
// with CXTreeGridCtrl::TakeNotify. The record's node is cleared when the node is deleted before
// the panel gets to the request, so a posted request never leads to a freed node.
#pragma once

#include <windows.h>

#include "model/tree_node.h"

namespace lc {

constexpr UINT XWM_TREENOTIFY = 0x721;

enum : int {
    TN_MENU = 1,    // node under the pointer, or none: ShowItemMenu
    TN_OPEN = 2,    // node double-clicked: OnItemDoubleClick
    TN_KEY = 3,     // key code, plus kTreeKeyAlt when Alt was held: OnItemKey
    TN_HEIGHT = 4,  // node whose row height changed: a note stores its size from it
};

constexpr int kTreeKeyAlt = 0x200000;

struct CXTreeNotify {
    int request = 0;
    CXTreeNode* node = nullptr;  // none for TN_KEY, for TN_MENU on empty space, or once deleted
    int key = 0;                 // TN_KEY: the key word as posted
    POINT point{};               // the pointer in the tree's client coordinates when it was posted
};

}  // namespace lc
