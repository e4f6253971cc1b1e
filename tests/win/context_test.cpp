// The contexts the program's windows share: a kit or an application made inside a test is the
// current one while it lives, takes its windows and GDI objects with it when it goes, windows
// first, and leaves the one made before it as it was.
#include <gtest/gtest.h>

#include "app/application.h"
#include "kit_host.h"
#include "tests/win/support/win_test.h"
#include "uikit/kit.h"

namespace lc {
namespace {

// The handles of the inner kit's window and GDI objects are copied into plain locals declared
// before the block, so they can still be probed once the inner kit's destructor has run.
TEST(Kit, ASecondKitIsCurrentWhileItLivesAndGoesWithItsWindowsAndGdiObjects) {
    CXKit& outer = Kit();
    ASSERT_TRUE(SetUpSharedLook());
    const HFONT outerFont = outer.fonts().Get(kFontNormal).get();
    const HBRUSH outerBrush = outer.colors().dialogBrush();
    Text outerHint;
    // The sink holds a reference to a local of this test, so it has to be taken off the outer kit
    // before the test returns.
    outer.SetStatusSink([&](const Text& text) { outerHint = text; });
    const HWND owner = test::Host().hwnd();

    HWND tip = nullptr, editor = nullptr;
    HFONT font = nullptr;
    HBRUSH brush = nullptr;
    {
        CXKit inner;
        EXPECT_EQ(&Kit(), &inner);
        EXPECT_EQ(DefaultButtonSkin(), nullptr) << "a new kit's look is made by its own set-up";
        ASSERT_TRUE(SetUpSharedLook());
        font = Kit().fonts().Get(kFontNormal).get();
        brush = Kit().colors().dialogBrush();
        // Both kits are alive here, and two live GDI objects never share a handle, so different
        // values mean separate objects.
        EXPECT_NE(font, outerFont);
        EXPECT_NE(brush, outerBrush);
        ASSERT_TRUE(Kit().toolTip().Create(owner));
        tip = Kit().toolTip().hwnd();
        CXEditRequest request;
        request.parent = owner;
        request.rect = RECT{10, 10, 200, 30};
        request.text = u"typed";
        ASSERT_TRUE(Kit().editor().Open(request));
        editor = Kit().editor().hwnd();
        EXPECT_EQ(outerHint, u"") << "the inner kit's hints stay in the inner kit";
    }
    EXPECT_EQ(&Kit(), &outer);
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_FALSE(IsWindow(editor));
    // GetObjectType gives 0 for a handle that no longer names a GDI object, so this shows the font
    // was really deleted and not just let go.
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_EQ(GetObjectType(outerFont), DWORD(OBJ_FONT));
    EXPECT_EQ(GetObjectType(outerBrush), DWORD(OBJ_BRUSH));
    EXPECT_EQ(DefaultButtonSkin(), &outer.buttonSkin());
    EXPECT_FALSE(outer.editor().IsOpen());
    // No kit is named in this call, so the text reaching outerHint shows that the outer kit is
    // current again with its sink still in place.
    ShowStatusText(u"after");
    EXPECT_EQ(outerHint, u"after");
    outer.SetStatusSink(nullptr);
}

TEST(Application, ASecondApplicationStartsFromDefaultsAndLeavesTheFirstAsItWas) {
    CXApplication& outer = App();
    CXKit& outerKit = Kit();
    // The inner application writes 7 and 1 over its own copies, so a shared store would show up
    // below as something other than 42 and 0.
    outer.settings().gridSize = 42;
    outer.modified().Set(0);
    {
        CXApplication inner;
        EXPECT_EQ(&App(), &inner);
        EXPECT_NE(&Kit(), &outerKit) << "an application brings its own kit";
        EXPECT_EQ(App().settings().gridSize, Settings{}.gridSize);
        App().settings().gridSize = 7;
        App().modified().Set(1);
    }
    EXPECT_EQ(&App(), &outer);
    EXPECT_EQ(&Kit(), &outerKit);
    EXPECT_EQ(outer.settings().gridSize, 42);
    EXPECT_EQ(outer.modified().Get(), 0);
    // The outer application outlives this test, so the 42 must not stay behind for later ones.
    outer.settings() = Settings{};
}

}  // namespace
}  // namespace lc
