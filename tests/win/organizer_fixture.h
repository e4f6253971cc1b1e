// The real main window run modally with a test script inside its loop, and the configuration
// file it reads and writes, for the Windows tests of the main window and what it hosts.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "app/organizer_dlg.h"
#include "app/pack.h"
#include "app/paths_model.h"
#include "model/archive.h"
#include "tests/win/support/win_test.h"
#include "util/file.h"

namespace lc::test {

inline constexpr UINT kRunScript = WM_APP + 77;

// The main window with a test script that runs inside its modal loop once it is up.
class ScriptedOrganizer : public CXOrganizerDlg {
public:
    using CXOrganizerDlg::CXOrganizerDlg;
    std::function<void(ScriptedOrganizer&)> script;
    bool queryBeforeStartup = false;
    bool wroteBeforeStartup = false;

protected:
    bool OnInitDialog() override {
        if (queryBeforeStartup) {
            // A session-end query that arrives before start-up has loaded anything.
            Send(WM_QUERYENDSESSION);
            wroteBeforeStartup = FileExists(ConfigFilePath(dataFolder()));
        }
        const bool result = CXOrganizerDlg::OnInitDialog();
        Post(kRunScript);
        return result;
    }
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == kRunScript) {
            if (script) script(*this);
            Post(WM_CLOSE);
            return 0;
        }
        return CXOrganizerDlg::OnMessage(msg, wp, lp);
    }
};

// Answers every message box of the title with Ok while it lives, counting them and keeping the text.
struct AnsweredBoxes {
    explicit AnsweredBoxes(const wchar_t* title)
        : timer(20, [this, title] {
              const HWND box = test::FindThreadWindow(title);
              if (!box) return false;
              ++count;
              message = test::StaticTexts(box);
              PostMessageW(box, WM_COMMAND, IDOK, 0);
              return false;
          }) {}
    int count = 0;
    Text message;
    test::ThreadTimer timer;
};

inline Text ConfigText(const TempFolder& folder) {
    Text text;
    ReadTextFile(ConfigFilePath(folder.path()), text);
    return text;
}

// The value of a key in config.ini, or "(none)".
inline Text ConfigValue(const TempFolder& folder, TextView key) {
    const Text text = ConfigText(folder);
    const Text prefix = Text(key) + u"=";
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(u"\r\n", start);
        if (end == Text::npos) end = text.size();
        const Text line = text.substr(start, end - start);
        if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
        start = end + 2;
    }
    return u"(none)";
}

inline void WriteConfig(const TempFolder& folder, const Text& text) {
    ASSERT_TRUE(WriteTextFile(ConfigFilePath(folder.path()), text));
}

// The default configuration with the default page it counts.
inline void WriteDefaultConfig(const TempFolder& folder) {
    ASSERT_TRUE(WriteBytes(ConfigFilePath(folder.path()), std::string(Entry(3), EntrySize(3))));
    ASSERT_TRUE(WriteBytes(PageFilePath(0, folder.path()), std::string(Entry(4), EntrySize(4))));
}

}  // namespace lc::test
