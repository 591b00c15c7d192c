// screen_reader.cpp: what a Windows screen reader is told while a player plays with the keyboard
// only. A WinEvent hook on the game's process takes the events screen readers listen to, and
// reads what each one points at through the control's accessible object, as they do.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver_support.h"
#include "support/game_facts.h"

namespace {

// The game's facts, from tests/facts/game_facts.txt.
const int NEW_GAME = facts::ControlOf("new_game").number, STOP = facts::ControlOf("stop").number,
          STATUS = facts::ControlOf("status").number, MASK = facts::ControlOf("mask").number;
const std::wstring WELCOME = Wide(facts::ControlOf("status").text);
const std::wstring CHOOSE = Wide(facts::Text("text.choose")), WON = Wide(facts::Text("text.won"));
// IID_IAccessible, spelt out: liboleacc and libuuid both define it.
const IID IID_ACCESSIBLE = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

struct Heard {
    DWORD event;
    HWND hwnd;
    std::wstring text;  // the description or the value the event points at
};
std::vector<Heard> gHeard;

// What a screen reader reads when it gets `event` about control `hwnd`.
std::wstring ReadFor(DWORD event, HWND hwnd, LONG object, LONG child) {
    IAccessible* acc = nullptr;
    VARIANT item;
    VariantInit(&item);
    if (FAILED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object), static_cast<DWORD>(child),
                                         &acc, &item)) || !acc)
        return L"(no accessible object)";
    BSTR text = nullptr;
    HRESULT hr = event == EVENT_OBJECT_VALUECHANGE ? acc->get_accValue(item, &text)
                                                   : acc->get_accDescription(item, &text);
    std::wstring result = SUCCEEDED(hr) && text ? std::wstring(text) : L"";
    SysFreeString(text);
    acc->Release();
    return result;
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    if (event != EVENT_OBJECT_DESCRIPTIONCHANGE && event != EVENT_OBJECT_VALUECHANGE &&
        event != EVENT_OBJECT_LIVEREGIONCHANGED)
        return;
    if (object != OBJID_CLIENT) return;
    // Only what the game says: a description taken back as the focus leaves reads empty.
    std::wstring text = ReadFor(event, hwnd, object, child);
    if (event == EVENT_OBJECT_DESCRIPTIONCHANGE && text.empty()) return;
    gHeard.push_back({event, hwnd, text});
}

const char* EventName(DWORD event) {
    return event == EVENT_OBJECT_DESCRIPTIONCHANGE ? "description"
           : event == EVENT_OBJECT_VALUECHANGE     ? "value"
                                                   : "live region";
}

void PrintHeard(size_t from) {
    for (size_t i = from; i < gHeard.size(); ++i)
        std::printf("  %s of control %d: \"%s\"\n", EventName(gHeard[i].event),
                    GetDlgCtrlID(gHeard[i].hwnd), Narrow(gHeard[i].text).c_str());
}

// After a key: the focused control's description tells `said`, with a live-region change of the
// same control, and each field of `values` tells its new text by a value change and a
// live-region change. Events of a step must come within a second.
struct Step {
    const char* what;
    WORD key;
    bool shift;
    std::wstring said;                              // empty: no announcement
    std::vector<std::pair<int, std::wstring>> values;  // field, its new text
};

bool Has(size_t from, DWORD event, HWND h, const std::wstring* text) {
    for (size_t i = from; i < gHeard.size(); ++i)
        if (gHeard[i].event == event && gHeard[i].hwnd == h && (!text || gHeard[i].text == *text))
            return true;
    return false;
}

void Play(const Game& g, const Step& s) {
    const size_t from = gHeard.size();
    PressKey(s.key, s.shift);
    auto told = [&] {
        HWND focus = FocusOf(g.window);
        if (!s.said.empty() && !(Has(from, EVENT_OBJECT_DESCRIPTIONCHANGE, focus, &s.said) &&
                                 Has(from, EVENT_OBJECT_LIVEREGIONCHANGED, focus, nullptr)))
            return false;
        for (const auto& [id, text] : s.values)
            if (!Has(from, EVENT_OBJECT_VALUECHANGE, g.Control(id), &text) ||
                !Has(from, EVENT_OBJECT_LIVEREGIONCHANGED, g.Control(id), nullptr))
                return false;
        return true;
    };
    if (!Check(WaitFor(told, 1000), __LINE__, std::string(s.what) + ": told within a second")) {
        std::printf("heard after the key:\n");
        PrintHeard(from);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::printf("usage: gribanol_e2e_screen_reader GAME_EXE\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Folder dir(L"screen-reader");
    const std::string word = "CADE\n";
    WriteBytes(dir.path + L"\\dico.txt", std::vector<uint8_t>(word.begin(), word.end()));
    const facts::Control& area = facts::ControlOf("gallows");
    for (int k = 1; k <= 7; ++k)
        WriteBytes(dir.path + L"\\0" + std::to_wstring(k) + L".png", SolidPng(area.width, area.height, Rgb{0, 0, 200}));
    Game g;
    if (CHECK(g.Start(WindowsPath(argv[1]), dir.path)) && CHECK(g.FindWindowOf())) {
        SetForegroundWindow(g.window);
        CHECK(WaitFor([&] { return TextOf(g.Control(STATUS)) == WELCOME; }));
        HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_LIVEREGIONCHANGED,
                                             nullptr, OnEvent, g.process.dwProcessId, 0,
                                             WINEVENT_OUTOFCONTEXT);
        CHECK(hook != nullptr);
        // The focus to Nouvelle partie: a click on the status line (which does nothing else),
        // then Shift+Tab, past the disabled Stop.
        ClickAt(g.Control(STATUS));
        CHECK(WaitFor([&] { return FocusOf(g.window) == g.Control(STATUS); }));
        PressKey(VK_TAB, true);
        CHECK(WaitFor([&] { return FocusOf(g.window) == g.Control(NEW_GAME); }));
        // The focus goes from Nouvelle partie to the status line, from there to A, and from a
        // letter just tried to the next one.
        const Step steps[] = {
            {"the first game", VK_SPACE, false, L"----", {{STATUS, CHOOSE}, {MASK, L"----"}}},
            {"Tab to the letters", VK_TAB, false, L"", {}},
            {"a right guess (A)", VK_SPACE, false, L"-A--", {{MASK, L"-A--"}}},
            {"a wrong guess (B)", VK_SPACE, false, L"-A--, " + Wide(facts::StageName(1)), {}},
            {"a right guess (C)", VK_SPACE, false, L"CA--", {{MASK, L"CA--"}}},
            {"a right guess (D)", VK_SPACE, false, L"CAD-", {{MASK, L"CAD-"}}},
            {"the win", VK_SPACE, false, WON + L"CADE", {{MASK, L"CADE"}, {STATUS, WON + L"CADE"}}},
        };
        for (const Step& s : steps) Play(g, s);
        // Back from F to Nouvelle partie (E to A, the status line, then Nouvelle partie past the
        // disabled Stop), a new game, then Stop.
        for (int i = 0; i < 7; ++i) PressKey(VK_TAB, true);
        CHECK(WaitFor([&] { return FocusOf(g.window) == g.Control(NEW_GAME); }));
        Play(g, {"a second game", VK_SPACE, false, L"----", {{MASK, L"----"}}});
        PressKey(VK_TAB, true);
        CHECK(WaitFor([&] { return FocusOf(g.window) == g.Control(STOP); }));
        Play(g, {"Stop", VK_SPACE, false, WELCOME, {{STATUS, WELCOME}}});
        UnhookWinEvent(hook);
        PostMessageW(g.window, WM_SYSCOMMAND, SC_CLOSE, 0);
        CHECK(g.Ended(10000));
        CHECK(g.ExitCode() == 0);
    }
    std::printf("screen reader: %d failed check(s)\n", gFailures);
    return gFailures == 0 ? 0 : 1;
}
