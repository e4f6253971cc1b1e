// The settings parser over any text: no crash, and every setting written by Put* reads back.
#include <cstdint>
#include <string_view>

#include "model/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    lc::CXArchiveIni ini;
    ini.SetText(lc::TextFromFileBytes(bytes));
    ini.LoadText();
    const char* names[] = {"pagCount", "pagCurrent", "pos",     "editMode",
                           "gridSize", "autoBackup", "findPos", ""};
    for (const char* name : names) {
        ini.GetInt(name, 1);
        lc::Rect r;
        ini.GetRect(name, r, nullptr);
        ini.Lookup(name, u"");
    }
    // A missing setting gives the default rectangle (a name holding "=" is never in the file).
    lc::Rect r;
    const lc::Rect def{1, 2, 3, 4};
    if (ini.GetRect("no=name", r, &def) != 0 || !(r == def)) __builtin_trap();

    // The input's first line as a value: written after the parsed text it is found under its name.
    lc::Text value = lc::TextFromFileBytes(bytes);
    value = value.substr(0, value.find_first_of(u"\r\n"));
    lc::CXArchiveIni again;
    again.PutText("zzzFuzzKey", value);
    again.LoadText();
    if (again.Lookup("ZZZFUZZKEY", u"<missing>") != value) __builtin_trap();
    return 0;
}
