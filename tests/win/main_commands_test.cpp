// The main window answers its commands only through its tables: every id it is sent, every key of
// its table, the tray menu's entries, F1's help request and the system menu's About do exactly
// what the row of the table does, and nothing answers an id or a key the tables do not have.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/main_commands.h"
#include "tests/win/organizer_fixture.h"
#include "win/message_loop.h"

namespace lc {
namespace {

// What the main window was asked to do, by name.
struct Calls {
    std::vector<std::string> done;
    bool typing = false;
    void Note(const std::string& what) { done.push_back(what); }
};

// The table's own answer: what a row asks, recorded.
class RecordingActions : public CXMainActions {
public:
    explicit RecordingActions(Calls& calls) : calls_(calls) {}
    void AddPage() override { calls_.Note("AddPage"); }
    void AddPanel() override { calls_.Note("AddPanel"); }
    void ShowFindWindow() override { calls_.Note("ShowFindWindow"); }
    void StepWithTab(bool page, bool back) override {
        calls_.Note("StepWithTab " + std::to_string(page) + std::to_string(back));
    }
    void StepPane(bool back) override { calls_.Note("StepPane " + std::to_string(back)); }
    void Undo() override { calls_.Note("Undo"); }
    void Redo() override { calls_.Note("Redo"); }
    bool TypingInEdit() const override { return calls_.typing; }
    void OpenHelp() override { calls_.Note("OpenHelp"); }
    void OpenAbout() override { calls_.Note("OpenAbout"); }
    void OpenSettings() override { calls_.Note("OpenSettings"); }
    void Later(int command) override { calls_.Note("Later " + std::to_string(command)); }
    bool WindowShown() const override { return true; }
    void ToggleWindow() override { calls_.Note("ToggleWindow"); }
    bool SyncSet() const override { return true; }
    void SyncNow() override { calls_.Note("SyncNow"); }
    bool SyncRunning() const override { return false; }
    void StopSync() override { calls_.Note("StopSync"); }
    void Exit() override { calls_.Note("Exit"); }

private:
    Calls& calls_;
};

// The real main window with every action recorded in place of being done.
class RecordingOrganizer : public test::ScriptedOrganizer {
public:
    using ScriptedOrganizer::ScriptedOrganizer;
    Calls calls;

private:
    RecordingActions record_{calls};
    void AddPage() override { record_.AddPage(); }
    void AddPanel() override { record_.AddPanel(); }
    void ShowFindWindow() override { record_.ShowFindWindow(); }
    void StepWithTab(bool page, bool back) override { record_.StepWithTab(page, back); }
    void StepPane(bool back) override { record_.StepPane(back); }
    void Undo() override { record_.Undo(); }
    void Redo() override { record_.Redo(); }
    bool TypingInEdit() const override { return calls.typing; }
    void OpenHelp() override { record_.OpenHelp(); }
    void OpenAbout() override { record_.OpenAbout(); }
    void OpenSettings() override { record_.OpenSettings(); }
    void Later(int command) override { record_.Later(command); }
    void ToggleWindow() override { record_.ToggleWindow(); }
    void SyncNow() override { record_.SyncNow(); }
    void StopSync() override { record_.StopSync(); }
    void Exit() override { record_.Exit(); }
};

constexpr int kFirstId = 2000, kLastId = 2200;  // every command id lies here

// What the table does with each id, as its rows say.
std::map<int, std::vector<std::string>> TableAnswers(CXCommandTable<CXMainTarget> table) {
    std::map<int, std::vector<std::string>> answers;
    for (int id = kFirstId; id <= kLastId; ++id) {
        Calls calls;
        RecordingActions actions(calls);
        RunCommand(table, id, CXMainTarget{actions});
        if (!calls.done.empty()) answers[id] = calls.done;
    }
    return answers;
}

void PressKey(HWND window, CXKey key) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = (key.mods & kKeyCtrl) ? 0x80 : 0;
    keys[VK_SHIFT] = (key.mods & kKeyShift) ? 0x80 : 0;
    keys[VK_MENU] = (key.mods & kKeyAlt) ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG msg{window, WM_KEYDOWN, key.vk, 1, GetTickCount(), {}};
    DispatchThreadMessage(msg);
    keys[VK_CONTROL] = keys[VK_SHIFT] = keys[VK_MENU] = 0;
    SetKeyboardState(keys);
}

TEST(MainCommands, EveryIdAndKeyIsAnsweredOnlyAsTheTablesSay) {
    test::TempFolder folder;
    test::WriteDefaultConfig(folder);
    RecordingOrganizer organizer(folder.path());
    std::map<int, std::vector<std::string>> sent, tray;
    std::vector<std::string> help, about;
    std::vector<std::pair<std::string, std::vector<std::string>>> keys;
    std::vector<std::string> typingUndo, unbound;
    organizer.script = [&](test::ScriptedOrganizer&) {
        Calls& calls = organizer.calls;
        for (int id = kFirstId; id <= kLastId; ++id) {
            calls.done.clear();
            organizer.Send(WM_COMMAND, WPARAM(id));
            if (!calls.done.empty()) sent[id] = calls.done;
            calls.done.clear();
            organizer.OnTrayCommand(id);
            if (!calls.done.empty()) tray[id] = calls.done;
        }
        calls.done.clear();
        organizer.Send(WM_HELP);
        help = calls.done;
        calls.done.clear();
        organizer.Send(WM_SYSCOMMAND, CXOrganizerDlg::kAboutSysCommand);
        about = calls.done;

        // The keys, pressed in a panel's tree as the user types them.
        const HWND tree = organizer.GetPages().CurrentPage()->Panel(0)->tree().hwnd();
        for (const auto& row : MainCommands()) {
            if (row.key.vk == 0) continue;
            calls.done.clear();
            PressKey(tree, row.key);
            keys.emplace_back(KeyName(row.key), calls.done);
        }
        // An edit box takes back its own typing.
        calls.typing = true;
        calls.done.clear();
        PressKey(tree, CXKey{'Z', kKeyCtrl});
        typingUndo = calls.done;
        calls.typing = false;
        // Keys near the table's that it does not bind.
        calls.done.clear();
        for (CXKey key :
             {CXKey{'T', kKeyCtrl | kKeyShift}, CXKey{'T'}, CXKey{VK_F6, kKeyCtrl}, CXKey{'Q', kKeyCtrl}})
            PressKey(tree, key);
        unbound = calls.done;
    };
    organizer.RunModal(nullptr);

    EXPECT_EQ(sent, TableAnswers(MainCommands()));
    EXPECT_EQ(tray, TableAnswers(TrayCommands()));
    EXPECT_EQ(help, std::vector<std::string>{"OpenHelp"});
    EXPECT_EQ(about, std::vector<std::string>{"OpenAbout"});
    for (const auto& [key, done] : keys) {
        const CXCommand<CXMainTarget>* row = nullptr;
        for (const auto& r : MainCommands()) {
            if (KeyName(r.key) == key) row = &r;
        }
        ASSERT_NE(row, nullptr);
        Calls want;
        RecordingActions actions(want);
        row->run(CXMainTarget{actions});
        EXPECT_EQ(done, want.done) << key;
    }
    EXPECT_TRUE(typingUndo.empty());
    EXPECT_TRUE(unbound.empty());
}

}  // namespace
}  // namespace lc
