// driver.cpp: end-to-end scenarios of the real gribanol.exe, driven as a player would.
//
// Usage: gribanol_e2e_driver GAME_EXE SCREENSHOT_DIR SCENARIO [GAME_FOLDER]
// Each scenario but "installed" starts the game in a fresh working directory with a one-word
// dictionary (so the word is known); "installed" plays in the game's own folder. Each acts
// through real mouse and keyboard input, reads the window from outside and exits 0 only when
// every check held.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <map>
#include <set>

#include "driver_support.h"
#include "support/game_facts.h"

namespace {

// The game's facts, from tests/facts/game_facts.txt.
const std::wstring CAPTION = Wide(facts::Text("window.caption"));
const std::wstring WELCOME = Wide(facts::ControlOf("status").text);
const std::wstring CHOOSE = Wide(facts::Text("text.choose"));
const std::wstring WON = Wide(facts::Text("text.won")), LOST = Wide(facts::Text("text.lost"));
const std::wstring BOX_TITLE = Wide(facts::Text("box.title"));
const std::wstring NO_DICTIONARY = Wide(facts::Text("box.no_dictionary"));
const std::wstring NO_PICTURES = Wide(facts::Text("box.no_pictures"));
const std::vector<int> CLIENT = facts::Numbers("window.client", 2);
const facts::Control &STATUS_ROW = facts::ControlOf("status"), &AREA = facts::ControlOf("gallows");
const int NEW_GAME = facts::ControlOf("new_game").number, STOP = facts::ControlOf("stop").number,
          STATUS = STATUS_ROW.number, MASK = facts::ControlOf("mask").number, GALLOWS = AREA.number;
const int AREA_X = AREA.x, AREA_Y = AREA.y, AREA_W = AREA.width, AREA_H = AREA.height;
const Rgb WHITE = FactColor("color.white"), GREEN = FactColor("color.green"), RED = FactColor("color.red");
// Stage picture k is one solid colour, none of them white, green or red.
constexpr Rgb STAGE[8] = {{0, 0, 0},      {200, 0, 100}, {0, 120, 200}, {250, 180, 0},
                           {120, 60, 0},   {0, 160, 80},  {140, 0, 200}, {60, 60, 60}};

std::wstring gExe, gShots, gScenario;

void Shot(HWND window, const wchar_t* state, RgbImage* captured = nullptr) {
    CHECK(SaveScreenshot(window, gShots + L"\\" + gScenario + L"-" + state + L".png", captured));
}

// The seven pictures: 02.png is smaller than the area and 07.png larger, to show that a picture
// is put at the top-left, not scaled, and cut at the area's edges.
void WritePictures(const std::wstring& dir, const std::map<int, std::vector<uint8_t>>& instead = {}) {
    for (int k = 1; k <= 7; ++k) {
        int w = k == 2 ? 100 : k == 7 ? 200 : AREA_W, h = k == 2 ? 50 : k == 7 ? 150 : AREA_H;
        auto it = instead.find(k);
        WriteBytes(dir + L"\\0" + std::to_wstring(k) + L".png",
                   it != instead.end() ? it->second : SolidPng(w, h, STAGE[k]));
    }
}

void WriteDictionary(const std::wstring& dir, const std::string& text) {
    WriteBytes(dir + L"\\dico.txt", std::vector<uint8_t>(text.begin(), text.end()));
}

Rgb AreaPixel(const Game& g, int x, int y) { return PixelAt(g.window, AREA_X + x, AREA_Y + y); }

// Whether the drawing area shows colour `c` at its corners and centre.
bool AreaIs(const Game& g, Rgb c) {
    const int points[5][2] = {{0, 0}, {AREA_W - 1, 0}, {0, AREA_H - 1}, {AREA_W - 1, AREA_H - 1}, {79, 63}};
    for (auto& p : points)
        if (!(AreaPixel(g, p[0], p[1]) == c)) return false;
    return true;
}

// The background of field 4, read beside its centred text.
Rgb StatusBackground(const Game& g) { return PixelAt(g.window, STATUS_ROW.x + 7, STATUS_ROW.y + 10); }

// The drawing area's accessible name, its window text, for stage k (0: none).
std::wstring StageName(int k) { return k == 0 ? L"" : Wide(facts::StageName(k)); }
bool AreaNamed(const Game& g, int k) { return TextOf(g.Control(GALLOWS)) == StageName(k); }

// The windows whose name-change events reached us, as they reach a screen reader.
std::vector<HWND> gNameChanges;
void CALLBACK OnNameChange(HWINEVENTHOOK, DWORD, HWND hwnd, LONG, LONG, DWORD, DWORD) {
    gNameChanges.push_back(hwnd);
}
size_t NameChangesOf(HWND h) { return static_cast<size_t>(std::count(gNameChanges.begin(), gNameChanges.end(), h)); }

// Whether `a` and `b` differ by more than `by` in a channel.
bool Differ(Rgb a, Rgb b, int by) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > by;
}

// How many pixels of the status line's inside stand out clearly from its background: its text.
int StatusTextPixels(const Game& g) {
    Rgb background = StatusBackground(g);
    int count = 0;
    const RECT inside{STATUS_ROW.x + 3, STATUS_ROW.y + 3, STATUS_ROW.x + STATUS_ROW.width - 3,
                      STATUS_ROW.y + STATUS_ROW.height - 2};
    for (const Rgb& c : PixelsIn(g.window, inside))
        if (Differ(c, background, 96)) ++count;
    return count;
}

bool Enabled(const Game& g, int id) { return IsWindowEnabled(g.Control(id)) != FALSE; }
bool Visible(const Game& g, int id) { return IsWindowVisible(g.Control(id)) != FALSE; }

bool AllLettersEnabled(const Game& g) {
    for (int c = 'A'; c <= 'Z'; ++c)
        if (!Enabled(g, c)) return false;
    return true;
}

// Starts the game in `dir` and waits for its main window.
bool Launch(Game& g, const std::wstring& dir) {
    if (!CHECK(g.Start(gExe, dir))) return false;
    if (!CHECK(g.FindWindowOf())) return false;
    SetForegroundWindow(g.window);
    // The window is ready once the welcome text is on the status line.
    return CHECK(WaitFor([&] { return TextOf(g.Control(STATUS)) == WELCOME; }));
}

// A game started in a fresh folder that holds the one-word dictionary ABBA and the pictures.
struct Session {
    Folder dir;
    Game g;
    bool ready;
    explicit Session(const wchar_t* name, const std::map<int, std::vector<uint8_t>>& pictures = {},
                     const std::string& dictionary = "ABBA\n")
        : dir(name) {
        WriteDictionary(dir.path, dictionary);
        WritePictures(dir.path, pictures);
        ready = Launch(g, dir.path);
    }
};

// Closes the window as its close box does and checks that the process ends with code 0.
void CloseAndCheckExit(Game& g) {
    PostMessageW(g.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    CHECK(g.Ended(10000));
    CHECK(g.ExitCode() == 0);
}

void StartNewGame(Game& g) {
    ClickAt(g.Control(NEW_GAME));
    CHECK(WaitFor([&] { return Enabled(g, STOP) && Visible(g, MASK); }));
}

// Presses a letter and waits until its button is disabled, as every guess in a game does.
void Guess(Game& g, wchar_t letter) {
    ClickAt(g.Control(letter));
    Check(WaitFor([&] { return !Enabled(g, letter); }), __LINE__,
          std::string("letter ") + static_cast<char>(letter) + " is disabled after its guess");
}

// --- what the window and its controls do, read from outside ---

// What the window's frame offers the mouse (WM_NCHITTEST, in screen pixels): along the middle of
// its caption a system menu, the caption to drag it by and a close box, but no minimise or
// maximise box; on each side and corner a border that does not resize it.
void CheckFrame(const Game& g) {
    RECT frame{};
    GetWindowRect(g.window, &frame);
    POINT client{0, 0};
    ClientToScreen(g.window, &client);
    auto hit = [&](int x, int y) {
        DWORD_PTR r = HTNOWHERE;
        SendMessageTimeoutW(g.window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 5000, &r);
        return static_cast<LRESULT>(r);
    };
    std::set<LRESULT> caption;
    for (int x = frame.left; x < frame.right; ++x) caption.insert(hit(x, (frame.top + client.y) / 2));
    CHECK(caption.count(HTSYSMENU) && caption.count(HTCAPTION) && caption.count(HTCLOSE));
    CHECK(!caption.count(HTMINBUTTON) && !caption.count(HTMAXBUTTON));
    const int midX = (frame.left + frame.right) / 2, midY = (client.y + frame.bottom) / 2;
    const int left = frame.left, top = frame.top, right = frame.right - 1, bottom = frame.bottom - 1;
    const POINT edges[] = {{left, midY}, {right, midY},   {midX, top},     {midX, bottom},
                           {left, top},  {right, top},    {left, bottom},  {right, bottom}};
    for (const POINT& p : edges)
        Check(hit(p.x, p.y) == HTBORDER, __LINE__,
              "the frame at " + std::to_string(p.x) + "," + std::to_string(p.y) + " does not resize the window");
}

// A control's outer rectangle less `inset` pixels on each side, in the window's client pixels.
RECT Inside(const Game& g, HWND h, int inset) {
    RECT r = ClientRectIn(g.window, h);
    return RECT{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
}

// The columns of control `h`'s inside (within its frame) in which its text stands out from its
// background, read at the inside's left edge: the first and the last, and how many there are in
// all; first > last when none does.
struct Columns {
    int first, last, width;
};
Columns TextColumns(const Game& g, HWND h) {
    const RECT r = Inside(g, h, 3);
    const int w = r.right - r.left;
    const std::vector<Rgb> pixels = PixelsIn(g.window, r);
    Columns c{w, -1, w};
    if (w <= 0 || pixels.size() != static_cast<size_t>(w) * (r.bottom - r.top)) return c;
    const Rgb background = pixels[static_cast<size_t>(w) * ((r.bottom - r.top) / 2)];
    for (size_t i = 0; i < pixels.size(); ++i)
        if (Differ(pixels[i], background, 40)) {
            c.first = std::min(c.first, static_cast<int>(i % w));
            c.last = std::max(c.last, static_cast<int>(i % w));
        }
    return c;
}
// Whether the text is centred: as far from the left edge as from the right, give or take the
// glyphs' side bearings (3 pixels) or 4 % of the width, whichever is more: Wine 10 (Debian 13)
// lays the text of a 300-pixel push button out about 5 pixels left of its middle (columns 107
// to 177 of 294), while text aligned to one side is 100 pixels or more off.
bool Centred(const Columns& c) {
    return c.first <= c.last && std::abs(c.first - (c.width - 1 - c.last)) <= std::max(3, c.width / 25);
}
std::string Describe(const Columns& c) {
    return "columns " + std::to_string(c.first) + " to " + std::to_string(c.last) + " of " + std::to_string(c.width);
}

// Whether control `h` is framed: the middle pixel of each of its four outer sides differs from
// what it shows inside.
bool Framed(const Game& g, HWND h) {
    const RECT r = Inside(g, h, 0);
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    const Rgb inside = PixelAt(g.window, r.left + 3, midY);
    const POINT sides[] = {{midX, r.top}, {midX, r.bottom - 1}, {r.left, midY}, {r.right - 1, midY}};
    for (const POINT& p : sides)
        if (!Differ(PixelAt(g.window, p.x, p.y), inside, 24)) return false;
    return true;
}

// What changes the text of a field that the player can edit, sent to the field itself with its
// whole text selected (the game's own loop drops typed letters before any control sees them:
// scenario keys). The clipboard holds another text for the paste.
struct Edit {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
constexpr Edit EDITS[] = {
    {"a typed letter", WM_CHAR, L'X', 1}, {"Backspace", WM_CHAR, VK_BACK, 1},
    {"Delete", WM_KEYDOWN, VK_DELETE, 1}, {"a paste", WM_PASTE, 0, 0},
    {"a cut", WM_CUT, 0, 0},              {"a clear", WM_CLEAR, 0, 0},
};

// Puts `text` on the clipboard, owned by window `owner`.
bool ClipboardHolds(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (memory) {
        std::wmemcpy(static_cast<wchar_t*>(GlobalLock(memory)), text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
    }
    bool held = memory && SetClipboardData(CF_UNICODETEXT, memory);
    if (memory && !held) GlobalFree(memory);
    CloseClipboard();
    return held;
}

// Field `h`'s text after `edit`, sent with its whole text selected; the selection is undone
// afterwards.
std::wstring AfterEdit(HWND h, const Edit& edit) {
    DWORD_PTR r = 0;
    SendMessageTimeoutW(h, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, 5000, &r);
    SendMessageTimeoutW(h, edit.message, edit.wParam, edit.lParam, SMTO_ABORTIFHUNG, 5000, &r);
    std::wstring text = TextOf(h);
    SendMessageTimeoutW(h, EM_SETSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &r);
    return text;
}

// Each edit changes a field of the driver's own that the player could edit, and leaves the
// game's field `h` as it was: the player cannot change what it says.
void CheckReadOnly(HWND h, const std::string& name) {
    static HWND editable = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 200, 20,
                                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!CHECK(editable != nullptr)) return;
    for (const Edit& e : EDITS) {
        SetWindowTextW(editable, L"texte");
        CHECK(ClipboardHolds(editable, L"coll\u00e9"));
        Check(AfterEdit(editable, e) != L"texte", __LINE__, std::string(e.what) + " changes an editable field");
        const std::wstring before = TextOf(h);
        CHECK(ClipboardHolds(editable, L"coll\u00e9"));
        const std::wstring after = AfterEdit(h, e);
        DWORD_PTR r = 0;
        if (!Check(after == before, __LINE__,
                   std::string(e.what) + " leaves " + name + " as it was (got \"" + Narrow(after) + "\")"))
            SendMessageTimeoutW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(before.c_str()), SMTO_ABORTIFHUNG,
                                5000, &r);  // the next edit starts from the same text
    }
}

// --- scenarios ---

// The window class of each kind of control.
const wchar_t* ClassOfKind(const std::string& kind) {
    return kind == "button" ? L"Button" : kind == "field" ? L"Edit" : kind == "area" ? L"Static" : L"?";
}

void Layout() {
    Session session(L"layout");
    if (!session.ready) return;
    Game& g = session.g;

    wchar_t caption[128] = {};
    GetWindowTextW(g.window, caption, 128);
    CHECK_EQ_TEXT(std::wstring(caption), std::wstring(CAPTION));
    CheckFrame(g);
    RECT client{};
    GetClientRect(g.window, &client);
    CHECK(client.right == CLIENT[0] && client.bottom == CLIENT[1]);
    RECT frame{};
    GetWindowRect(g.window, &frame);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    CHECK(std::abs(frame.left + frame.right - sw) <= 1 && std::abs(frame.top + frame.bottom - sh) <= 1);

    // Controls stand in the order they were created; the first child comes first.
    HWND child = GetWindow(g.window, GW_CHILD);
    for (const facts::Control& e : facts::Controls()) {
        HWND h = g.Control(e.number);
        const std::wstring cls = ClassOfKind(e.kind), text = Wide(e.text);
        std::string name = "control " + std::to_string(e.number) + " (" + e.key + ")";
        if (!Check(h != nullptr, __LINE__, name + " exists")) continue;
        Check(h == child, __LINE__, name + " comes next in creation order");
        child = GetWindow(h, GW_HWNDNEXT);
        Check(ClassOf(h) == cls, __LINE__, name + " is a " + Narrow(cls));
        RECT r = ClientRectIn(g.window, h);
        Check(r.left == e.x && r.top == e.y && r.right == e.x + e.width && r.bottom == e.y + e.height,
              __LINE__, name + " rectangle");
        Check(TextOf(h) == text, __LINE__, name + " text \"" + Narrow(text) + "\"");
        Check(Enabled(g, e.number) == e.enabled, __LINE__, name + " enabled state");
        Check(Visible(g, e.number) == e.visible, __LINE__, name + " visibility");
        // A button or a shown field: framed, its text centred (the hidden field: scenario won).
        if (cls != L"Static" && e.visible) {
            Check(WaitFor([&] { return Framed(g, h); }, 3000), __LINE__, name + " is framed");
            Check(WaitFor([&] { return Centred(TextColumns(g, h)); }, 3000), __LINE__,
                  name + " shows its text centred (" + Describe(TextColumns(g, h)) + ")");
        }
        if (cls == L"Edit") CheckReadOnly(h, name);
    }
    CHECK(child == nullptr);  // no control beyond the 31

    CHECK(AreaIs(g, WHITE));
    // The read-only field keeps the system's background until the game sets one.
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    CHECK_EQ_RGB(StatusBackground(g), (Rgb{GetRValue(face), GetGValue(face), GetBValue(face)}));
    CHECK_EQ_RGB(PixelAt(g.window, 200, 240), WHITE);  // the window's own background
    Shot(g.window, L"welcome");

    // A letter before any game changes nothing and stays enabled.
    ClickAt(g.Control('E'));
    Sleep(300);
    CHECK(Enabled(g, 'E') && !Enabled(g, STOP) && !Visible(g, MASK));
    CHECK_EQ_TEXT(TextOf(g.Control(STATUS)), std::wstring(WELCOME));
    CloseAndCheckExit(g);
}

void Won() {
    Session session(L"won");
    if (!session.ready) return;
    Game& g = session.g;
    StartNewGame(g);
    CHECK_EQ_TEXT(TextOf(g.Control(MASK)), std::wstring(L"----"));
    CHECK_EQ_TEXT(TextOf(g.Control(STATUS)), std::wstring(CHOOSE));
    CHECK_EQ_RGB(StatusBackground(g), WHITE);
    // Both fields framed, their texts centred, the masked word read-only like the status line.
    for (int id : {STATUS, MASK}) {
        HWND h = g.Control(id);
        Check(WaitFor([&] { return Framed(g, h) && Centred(TextColumns(g, h)); }, 3000), __LINE__,
              "field " + std::to_string(id) + " is framed, its text centred (" + Describe(TextColumns(g, h)) + ")");
    }
    CheckReadOnly(g.Control(MASK), "the masked word");
    CHECK(!Enabled(g, NEW_GAME));
    CHECK(AreaIs(g, WHITE));

    Guess(g, 'Z');  // wrong: picture 1
    CHECK(WaitFor([&] { return AreaIs(g, STAGE[1]); }));
    Guess(g, 'B');
    CHECK(WaitFor([&] { return TextOf(g.Control(MASK)) == L"-BB-"; }));
    Shot(g.window, L"in-progress");
    CHECK(!Enabled(g, 'Z') && !Enabled(g, 'B') && Enabled(g, 'A'));

    ClickAt(g.Control('A'));  // completes the word: the game ends and every letter comes back
    CHECK(WaitFor([&] { return Enabled(g, NEW_GAME); }));
    CHECK_EQ_TEXT(TextOf(g.Control(STATUS)), WON + L"ABBA");
    CHECK(WaitFor([&] { return StatusBackground(g) == GREEN; }));
    CHECK_EQ_RGB(StatusBackground(g), GREEN);
    CHECK(!Visible(g, MASK) && !Enabled(g, STOP) && AllLettersEnabled(g));
    CHECK(AreaIs(g, STAGE[1]));  // the last picture stays after a win
    Shot(g.window, L"won");

    // After the game, letters do nothing until a new game starts.
    ClickAt(g.Control('C'));
    Sleep(300);
    CHECK(Enabled(g, 'C'));
    CHECK_EQ_TEXT(TextOf(g.Control(STATUS)), WON + L"ABBA");
    CloseAndCheckExit(g);
}

// Seven wrong guesses, checking each stage picture on screen, then a new game.
void PlayToLoss(Game& g, const Rgb (&stage)[8], bool shots) {
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                         OnNameChange, g.process.dwProcessId, 0,
                                         WINEVENT_OUTOFCONTEXT);
    CHECK(hook != nullptr);
    StartNewGame(g);
    const wchar_t wrong[] = L"CDEFGHI";
    for (int k = 1; k <= 7; ++k) {
        const size_t heard = NameChangesOf(g.Control(GALLOWS));
        if (k < 7)
            Guess(g, wrong[k - 1]);
        else
            ClickAt(g.Control(wrong[k - 1]));  // the loss gives every letter back at once
        if (k == 2) {
            // The 100 by 50 picture covers only the top-left corner of picture 1.
            CHECK(WaitFor([&] { return AreaPixel(g, 99, 49) == stage[2]; }));
            CHECK_EQ_RGB(AreaPixel(g, 0, 0), stage[2]);
            CHECK_EQ_RGB(AreaPixel(g, 100, 49), stage[1]);
            CHECK_EQ_RGB(AreaPixel(g, 99, 50), stage[1]);
            CHECK_EQ_RGB(AreaPixel(g, AREA_W - 1, AREA_H - 1), stage[1]);
        } else {
            Check(WaitFor([&] { return AreaIs(g, stage[k]); }), __LINE__,
                  "stage " + std::to_string(k) + " shows " + Describe(stage[k]) + " (got " +
                      Describe(AreaPixel(g, 79, 63)) + ")");
        }
        Check(WaitFor([&] { return AreaNamed(g, k); }), __LINE__,
              "the drawing area is named \"" + Narrow(StageName(k)) + "\" (got \"" +
                  Narrow(TextOf(g.Control(GALLOWS))) + "\")");
        Check(WaitFor([&] { return NameChangesOf(g.Control(GALLOWS)) > heard; }, 5000), __LINE__,
              "the name change of stage " + std::to_string(k) + " is announced");
        if (k == 3 && shots) Shot(g.window, L"in-progress");
    }
    CHECK(WaitFor([&] { return Enabled(g, NEW_GAME); }));
    CHECK_EQ_TEXT(TextOf(g.Control(STATUS)), LOST + L"ABBA");
    CHECK(WaitFor([&] { return StatusBackground(g) == RED; }));
    CHECK_EQ_RGB(StatusBackground(g), RED);
    CHECK(!Visible(g, MASK) && !Enabled(g, STOP) && AllLettersEnabled(g));
    // The larger picture 7 is cut at the area's edge: the window beside it stays white.
    CHECK_EQ_RGB(PixelAt(g.window, AREA_X + AREA_W, AREA_Y + 10), WHITE);
    CHECK_EQ_RGB(PixelAt(g.window, AREA_X + 10, AREA_Y + AREA_H + 1), WHITE);
    if (shots) Shot(g.window, L"lost");

    // A new game after a loss: white again, and the next wrong guess shows picture 1.
    StartNewGame(g);
    CHECK(WaitFor([&] { return AreaIs(g, WHITE) && StatusBackground(g) == WHITE; }));
    CHECK(AreaNamed(g, 0));
    Guess(g, 'Q');
    CHECK(WaitFor([&] { return AreaIs(g, stage[1]); }));
    CHECK(AreaNamed(g, 1));
    if (hook) UnhookWinEvent(hook);
}

void Lost() {
    Session session(L"lost");
    if (!session.ready) return;
    Game& g = session.g;
    PlayToLoss(g, STAGE, true);
    CloseAndCheckExit(g);
}

// A word of 70,000 letters with a NUL among them: both fields show its first 4,000 characters
// and an ellipsis, the NUL as U+FFFD, as on every platform.
void LongWord() {
    Session session(L"long-word", {}, std::string("AB\0CD", 5) + std::string(69995, 'E') + "\n");
    if (!session.ready) return;
    Game& g = session.g;
    StartNewGame(g);
    CHECK_EQ_TEXT(TextOf(g.Control(MASK)), std::wstring(4000, L'-') + L"\u2026");
    for (wchar_t letter : std::wstring(L"QWXYKJ")) Guess(g, letter);
    ClickAt(g.Control('V'));
    CHECK(WaitFor([&] { return Enabled(g, NEW_GAME); }));
    CHECK_EQ_TEXT(TextOf(g.Control(STATUS)), LOST + L"AB\uFFFDCD" + std::wstring(3995, L'E') + L"\u2026");
    CloseAndCheckExit(g);
}

// Windows' own picture formats under a picture's name load too: a bitmap and an icon, which
// the game decodes itself, as on every platform.
void PlatformPictures() {
    Rgb stage[8];
    std::copy(std::begin(STAGE), std::end(STAGE), stage);
    stage[5] = Rgb{10, 20, 230};
    stage[6] = Rgb{230, 120, 160};
    Session session(L"platform-pictures",
                    {{5, SolidBmp(AREA_W, AREA_H, stage[5])}, {6, SolidIco(AREA_W, AREA_H, stage[6])}});
    if (!session.ready) return;
    PlayToLoss(session.g, stage, false);
    CloseAndCheckExit(session.g);
}

void Stop() {
    Session session(L"stop");
    if (!session.ready) return;
    Game& g = session.g;
    StartNewGame(g);
    for (wchar_t c : std::wstring(L"XYC")) Guess(g, c);
    CHECK(WaitFor([&] { return AreaIs(g, STAGE[3]); }));
    CHECK(AreaNamed(g, 3));
    ClickAt(g.Control(STOP));
    CHECK(WaitFor([&] { return Enabled(g, NEW_GAME); }));
    CHECK(AreaNamed(g, 0));
    CHECK_EQ_TEXT(TextOf(g.Control(STATUS)), std::wstring(WELCOME));
    CHECK(WaitFor([&] { return AreaIs(g, WHITE); }));
    CHECK_EQ_RGB(StatusBackground(g), WHITE);
    CHECK(!Visible(g, MASK) && !Enabled(g, STOP) && AllLettersEnabled(g));
    Shot(g.window, L"stopped");
    CloseAndCheckExit(g);
}

// A missing file: one "Erreur" box with the right text, no window, exit code 0.
void ExpectBoxOnly(const std::wstring& dir, const std::wstring& text) {
    Game g;
    if (!CHECK(g.Start(gExe, dir))) return;
    HWND box = g.FindMessageBox(20000);
    if (!CHECK(box != nullptr)) return;
    // The box exists a moment before its message and its button do.
    WaitFor([&] { return GetDlgItem(box, 1) != nullptr && TextOf(GetDlgItem(box, 0xFFFF)) == text; }, 10000);
    wchar_t title[64] = {};
    GetWindowTextW(box, title, 64);
    CHECK_EQ_TEXT(std::wstring(title), BOX_TITLE);
    CHECK_EQ_TEXT(TextOf(GetDlgItem(box, 0xFFFF)), text);
    CHECK(GetDlgItem(box, 1) != nullptr && GetDlgItem(box, 2) == nullptr);  // OK only
    CHECK(GetWindow(box, GW_OWNER) == nullptr);
    CHECK(!g.FindWindowOf(0));
    // The box paints its text a moment after it appears: wait for the dark pixels of the
    // message in its static control before the screenshot.
    HWND message = GetDlgItem(box, 0xFFFF);
    CHECK(WaitFor([&] {
        RECT r = ClientRectIn(box, message);
        for (int y = r.top; y < r.bottom; y += 1)
            for (int x = r.left; x < r.right; x += 2) {
                Rgb c = PixelAt(box, x, y);
                if (c.r < 96 && c.g < 96 && c.b < 96) return true;
            }
        return false;
    }));
    Shot(box, L"box");
    ClickAt(GetDlgItem(box, 1));
    CHECK(g.Ended(10000));
    CHECK(g.ExitCode() == 0);
}

void MissingDictionary() {
    Folder dir(L"missing-dictionary");  // neither the dictionary nor the pictures
    ExpectBoxOnly(dir.path, NO_DICTIONARY);
}

void MissingPicture() {
    Folder dir(L"missing-picture");
    WriteDictionary(dir.path, "ABBA\n");
    WritePictures(dir.path);
    DeleteFileW((dir.path + L"\\04.png").c_str());
    ExpectBoxOnly(dir.path, NO_PICTURES);
}

// The files come from the working directory, not from the .exe's folder: a copy of the game
// sits beside another dictionary (and no pictures) and is started from elsewhere.
void OtherDirectory() {
    Folder dir(L"other-directory");
    std::wstring bin = dir.Sub(L"bin"), play = dir.Sub(L"play");
    std::wstring exe = bin + L"\\gribanol.exe";
    CHECK(CopyFileW(gExe.c_str(), exe.c_str(), FALSE));
    WriteDictionary(bin, "ABCDEFGH\n");
    WriteDictionary(play, "OUI\n");
    WritePictures(play);
    gExe = exe;
    Game g;
    if (!Launch(g, play)) return;
    StartNewGame(g);
    CHECK_EQ_TEXT(TextOf(g.Control(MASK)), std::wstring(L"---"));
    Guess(g, 'U');
    CHECK(WaitFor([&] { return TextOf(g.Control(MASK)) == L"-U-"; }));
    CloseAndCheckExit(g);
}

// Runs `commandLine` in `dir` and waits for it to end; false when it cannot start, hangs or
// ends with an exit code other than 0.
bool RunAndWait(std::wstring commandLine, const std::wstring& dir) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi))
        return false;
    DWORD code = 1;
    bool ended = WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0 &&
                 GetExitCodeProcess(pi.hProcess, &code) && code == 0;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ended;
}

// The folder of this driver, where the build puts the planted DLL and the probe beside it.
std::wstring DriverFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p(path);
    return p.substr(0, p.find_last_of(L'\\'));
}

// DLLs that leave a mark when loaded, planted beside the .exe and in the working directory
// under the names of system DLLs: the themes and the window manager's, which the game's controls
// load, and the imaging component, which programs load for their pictures (the game decodes its
// own). Wine takes its own built-in DLLs unless told otherwise; the test runs with these names
// set to "native first" (WINEDLLOVERRIDES), so that Wine's loader looks for them on the disk as
// Windows does. A probe shows that an ordinary LoadLibrary then takes the copy
// beside the program; the game, which keeps the search to System32, loads none of them and
// still shows its bitmap and icon pictures.
void PlantedDlls() {
    const wchar_t* names[] = {L"windowscodecs.dll", L"uxtheme.dll", L"dwmapi.dll"};
    Folder dir(L"planted-dlls");
    std::wstring bin = dir.Sub(L"bin"), play = dir.Sub(L"play"), here = DriverFolder();
    std::wstring exe = bin + L"\\gribanol.exe", probe = bin + L"\\dll_probe.exe";
    CHECK(CopyFileW(gExe.c_str(), exe.c_str(), FALSE));
    CHECK(CopyFileW((here + L"\\gribanol_dll_probe.exe").c_str(), probe.c_str(), FALSE));
    for (const std::wstring& d : {bin, play})
        for (const wchar_t* name : names)
            CHECK(CopyFileW((here + L"\\planted.dll").c_str(), (d + L"\\" + name).c_str(), FALSE));
    auto marked = [](const std::wstring& d, const wchar_t* name) {
        return GetFileAttributesW((d + L"\\" + name + L".loaded").c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    auto anyMark = [&] {
        for (const std::wstring& d : {bin, play})
            for (const wchar_t* name : names)
                if (marked(d, name)) return true;
        return false;
    };

    // The loader's usual search takes the copy beside the program...
    CHECK(RunAndWait(L"\"" + probe + L"\" windowscodecs.dll plain", play));
    CHECK(marked(bin, L"windowscodecs.dll"));
    DeleteFileW((bin + L"\\windowscodecs.dll.loaded").c_str());
    CHECK(!anyMark());
    // ...and no copy once the search is kept to System32.
    CHECK(RunAndWait(L"\"" + probe + L"\" windowscodecs.dll system32", play));
    CHECK(!anyMark());
    // A DLL found only in the working directory: the usual search takes it; neither the game's
    // search nor its fallback for a Windows 7 without SetDefaultDllDirectories does.
    const wchar_t* only = L"gribanol_planted.dll";
    CHECK(CopyFileW((here + L"\\planted.dll").c_str(), (play + L"\\" + only).c_str(), FALSE));
    for (const wchar_t* mode : {L"plain", L"system32", L"fallback"}) {
        CHECK(RunAndWait(L"\"" + probe + L"\" " + only + L" " + mode, play));
        bool loaded = DeleteFileW((play + L"\\" + only + L".loaded").c_str()) != 0;
        Check(loaded == (std::wcscmp(mode, L"plain") == 0), __LINE__,
              "the DLL in the working directory is " + std::string(loaded ? "" : "not ") +
                  "loaded in the search " + Narrow(mode));
    }

    Rgb stage[8];
    std::copy(std::begin(STAGE), std::end(STAGE), stage);
    stage[5] = Rgb{10, 20, 230};
    stage[6] = Rgb{230, 120, 160};
    WriteDictionary(play, "ABBA\n");
    WritePictures(play, {{5, SolidBmp(AREA_W, AREA_H, stage[5])}, {6, SolidIco(AREA_W, AREA_H, stage[6])}});
    gExe = exe;
    Game g;
    if (!Launch(g, play)) return;
    PlayToLoss(g, stage, false);
    CloseAndCheckExit(g);
    for (const std::wstring& d : {bin, play})
        for (const wchar_t* name : names)
            Check(!marked(d, name), __LINE__, "the game loaded the planted " + Narrow(d + L"\\" + name));
}

// A working directory of 255 characters, as long as Windows lets a working directory be
// without long paths enabled for the whole machine: every file name in it is longer than
// MAX_PATH, and the files are still found.
void LongDirectory() {
    Folder dir(L"long-directory");
    std::wstring play = dir.path;
    while (play.size() + 1 < 255) {
        play += L"\\" + std::wstring(std::min<size_t>(100, 254 - play.size()), L'd');
        CHECK(CreateDirectoryW((L"\\\\?\\" + play).c_str(), nullptr));
    }
    WriteDictionary(L"\\\\?\\" + play, "OUI\n");
    WritePictures(L"\\\\?\\" + play);
    Game g;
    if (!Launch(g, play)) return;
    StartNewGame(g);
    CHECK_EQ_TEXT(TextOf(g.Control(MASK)), std::wstring(L"---"));
    CloseAndCheckExit(g);
}

// Tab and Shift+Tab move the focus, Space presses; Enter, Escape, letters and arrows do nothing
// on a button (the arrows in a field: scenario wide-word).
// After keys that must do nothing, a Tab whose effect is awaited proves they were handled.
void Keys() {
    Session session(L"keys");
    if (!session.ready) return;
    Game& g = session.g;
    auto focusIs = [&](int id) {
        if (WaitFor([&] { return FocusOf(g.window) == g.Control(id); })) return true;
        HWND f = FocusOf(g.window);
        std::printf("focus is on control %d (%s), not %d; foreground %s\n", f ? GetDlgCtrlID(f) : -1,
                    Narrow(ClassOf(f)).c_str(), id,
                    GetForegroundWindow() == g.window ? "is the game" : "is elsewhere");
        return false;
    };
    auto idle = [&] {
        return !Enabled(g, STOP) && Enabled(g, NEW_GAME) && !Visible(g, MASK) && AllLettersEnabled(g) &&
               TextOf(g.Control(STATUS)) == WELCOME;
    };

    ClickAt(g.Control(STATUS));  // a read-only field takes the focus and nothing else happens
    CHECK(focusIs(STATUS));
    PressKey(VK_TAB, true);
    CHECK(focusIs(NEW_GAME));  // Shift+Tab skips the disabled Stop button
    const WORD inert[] = {VK_RETURN, VK_ESCAPE, 'A', 'E', VK_LEFT, VK_RIGHT, VK_HOME, VK_END,
                          VK_UP, VK_DOWN, VK_F1};
    for (WORD k : inert) PressKey(k);
    PressKey(VK_TAB);
    CHECK(focusIs(STATUS));
    CHECK(idle());  // Enter on the focused "Nouvelle partie" and Escape (IDCANCEL = 2) did nothing

    PressKey(VK_TAB, true);
    CHECK(focusIs(NEW_GAME));
    PressKey(VK_SPACE);
    CHECK(WaitFor([&] { return Enabled(g, STOP) && TextOf(g.Control(MASK)) == L"----"; }));
    // The focus leaves the button that the game disabled, for the next control that can take
    // it at that moment: Stop is enabled only after "Nouvelle partie" is disabled.
    CHECK(focusIs(STATUS));
    PressKey(VK_TAB, true);
    CHECK(focusIs(STOP));
    for (WORD k : inert) PressKey(k);  // Enter on the focused Stop must not stop the game
    PressKey(VK_TAB);
    CHECK(focusIs(STATUS));
    CHECK(Enabled(g, STOP) && AllLettersEnabled(g));
    CHECK_EQ_TEXT(TextOf(g.Control(MASK)), std::wstring(L"----"));
    CHECK_EQ_TEXT(TextOf(g.Control(STATUS)), std::wstring(CHOOSE));

    PressKey(VK_TAB);
    CHECK(focusIs('A'));
    PressKey(VK_SPACE);
    CHECK(WaitFor([&] { return TextOf(g.Control(MASK)) == L"A--A"; }));
    CHECK(!Enabled(g, 'A'));
    CHECK(focusIs('B'));
    PressKey(VK_TAB);
    CHECK(focusIs('C'));
    CloseAndCheckExit(g);
}

// A word wider than the masked-word field stays on one line and scrolls: the field shows its
// start; in the focused field End brings its end into view, Left goes back one character at a
// time to its start, Right forward again, Home straight back. Shift or Ctrl with them does nothing.
void WideWord() {
    const wchar_t* word = L"ANTICONSTITUTIONNELLEMENT";
    Session session(L"wide-word", {}, "ANTICONSTITUTIONNELLEMENT\n");
    if (!session.ready) return;
    Game& g = session.g;
    StartNewGame(g);
    HWND mask = g.Control(MASK);
    const int n = static_cast<int>(std::wcslen(word));
    CHECK_EQ_TEXT(TextOf(mask), std::wstring(n, L'-'));
    // One line: every character on the first row, the last one past the field's right edge
    // until the field scrolls to it.
    CHECK(SendMessageW(mask, EM_GETLINECOUNT, 0, 0) == 1);
    auto at = [&](int i) {
        const LRESULT p = SendMessageW(mask, EM_POSFROMCHAR, i, 0);
        return POINT{static_cast<short>(LOWORD(p)), static_cast<short>(HIWORD(p))};
    };
    RECT inside{};
    GetClientRect(mask, &inside);
    CHECK(at(n - 1).y == at(0).y && at(n - 1).x >= inside.right);
    // For a one-line field: the first character in view.
    auto first = [&] { return static_cast<int>(SendMessageW(mask, EM_GETFIRSTVISIBLELINE, 0, 0)); };
    CHECK(first() == 0);
    Shot(g.window, L"start");
    ClickAt(mask);
    CHECK(WaitFor([&] { return FocusOf(g.window) == mask; }));
    PressKey(VK_HOME);
    PressKey(VK_END);
    CHECK(WaitFor([&] { return first() > 0; }));
    const int scrolled = first();
    CHECK(at(0).x < 0 && at(n - 1).x < inside.right && at(n - 1).y == at(0).y);
    Shot(g.window, L"end");
    PressKey(VK_HOME, true);  // Shift+Home: no selection, no move
    PressKey(VK_LEFT, false, true);  // Ctrl+Left, Ctrl+Home: the same
    PressKey(VK_HOME, false, true);
    PressKey(VK_TAB, true);
    PressKey(VK_TAB);  // awaited below: the keys before it were handled
    CHECK(WaitFor([&] { return FocusOf(g.window) == mask; }));
    CHECK(first() == scrolled);
    for (int i = 0; i < n; ++i) PressKey(VK_LEFT);
    CHECK(WaitFor([&] { return first() == 0; }));
    for (int i = 0; i < n; ++i) PressKey(VK_RIGHT);
    CHECK(WaitFor([&] { return first() == scrolled; }));
    PressKey(VK_HOME);
    CHECK(WaitFor([&] { return first() == 0; }));
    CHECK_EQ_TEXT(TextOf(mask), std::wstring(n, L'-'));
    CHECK(Enabled(g, STOP) && AllLettersEnabled(g));
    CloseAndCheckExit(g);
}

// Every file and folder under `dir` but the one named `skip`, each with its size and time of
// last change, one a line; what a link leads to is not listed.
std::wstring Listing(const std::wstring& dir, const std::wstring& skip) {
    std::wstring out;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        std::wstring name = found.cFileName, path = dir + L"\\" + name;
        if (name == L"." || name == L".." || _wcsicmp(path.c_str(), skip.c_str()) == 0) continue;
        out += path + L" " + std::to_wstring(found.nFileSizeLow) + L" " +
               std::to_wstring(found.ftLastWriteTime.dwLowDateTime) + L"\n";
        // Links are not followed: Wine links Desktop, Documents and the like to the Unix home.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            out += Listing(path, skip);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return out;
}

// The lines of `after` that are not in `before`, and the other way round.
std::string Differences(const std::wstring& before, const std::wstring& after) {
    auto lines = [](const std::wstring& text) {
        std::vector<std::wstring> out;
        for (size_t at = 0, end; at < text.size(); at = end + 1) {
            end = text.find(L'\n', at);
            if (end == std::wstring::npos) end = text.size();
            out.push_back(text.substr(at, end - at));
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<std::wstring> a = lines(before), b = lines(after), changed;
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(changed));
    std::string out;
    for (const std::wstring& line : changed) out += "\n  " + Narrow(line);
    return out;
}

// A game played from the start to the close box changes nothing in the working directory, the
// prefix's user folders (the temporary folder left out: the scenarios' own fixtures are made
// there; the folders Wine links to the Unix home are not walked) or the user's registry (HKCU,
// exported by reg.exe before and after, but for Wine's volatile key of the session's system
// parameters).
void WritesNothing() {
    Folder dir(L"writes-nothing");
    std::wstring play = dir.Sub(L"play"), keep = dir.Sub(L"keep");
    WriteDictionary(play, "ABBA\n");
    WritePictures(play);
    wchar_t profile[MAX_PATH] = {}, temp[MAX_PATH + 1] = {};
    CHECK(GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH) > 0);
    DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    std::wstring tempDir(temp, n > 0 && temp[n - 1] == L'\\' ? n - 1 : n);
    auto state = [&](const wchar_t* name) {
        std::wstring file = keep + L"\\" + name + L".reg";
        CHECK(RunAndWait(L"reg export HKCU \"" + file + L"\" /y", keep));
        std::vector<uint8_t> reg = ReadBytes(file);
        CHECK(!reg.empty());
        DeleteFileW(file.c_str());
        std::wstring exported(reinterpret_cast<const wchar_t*>(reg.data()), reg.size() / sizeof(wchar_t));
        // Wine keeps the session's system parameters that were changed without being saved under
        // a volatile key of its own, which other programs of the prefix can add to at any time:
        // never saved to the disk, so left out.
        const std::wstring volatileKey = L"[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters";
        std::wstring registry;
        bool skipping = false;
        for (size_t at = 0, end; at < exported.size(); at = end + 1) {
            end = exported.find(L'\n', at);
            if (end == std::wstring::npos) end = exported.size();
            std::wstring line = exported.substr(at, end - at);
            if (!line.empty() && line[0] == L'[') skipping = line.rfind(volatileKey, 0) == 0;
            if (!skipping) registry += line + L"\n";
        }
        return std::make_pair(Listing(play, L"") + Listing(profile, tempDir), registry);
    };
    auto before = state(L"before");
    {
        Game g;
        if (!Launch(g, play)) return;
        StartNewGame(g);
        Guess(g, 'C');
        Guess(g, 'B');
        ClickAt(g.Control('A'));  // the winning guess
        CHECK(WaitFor([&] { return TextOf(g.Control(STATUS)) == WON + L"ABBA"; }));
        ClickAt(g.Control(STOP));
        CloseAndCheckExit(g);
    }
    auto after = state(L"after");
    Check(before.first == after.first, __LINE__,
          "the working directory and the user's folders are as they were" +
              Differences(before.first, after.first));
    Check(before.second == after.second, __LINE__,
          "HKCU is as it was" + Differences(before.second, after.second));
}

// Run in a Wine desktop smaller than the framed window in one direction (tests/e2e/win32/
// in_desktop.sh): the window keeps its size, and its frame is centred where it fits and at the
// screen's top or left edge where it does not.
void ScreenEdge() {
    Session session(gScenario.c_str());
    if (!session.ready) return;
    Game& g = session.g;
    const int screen[2] = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT frame{};
    CHECK(GetWindowRect(g.window, &frame));
    const int pos[2] = {frame.left, frame.top}, size[2] = {frame.right - frame.left, frame.bottom - frame.top};
    std::printf("screen %d by %d, frame %d by %d at %d, %d\n", screen[0], screen[1], size[0], size[1],
                pos[0], pos[1]);
    Check(size[0] > screen[0] || size[1] > screen[1], __LINE__, "the screen is smaller than the window");
    RECT client{};
    GetClientRect(g.window, &client);
    Check(client.right == CLIENT[0] && client.bottom == CLIENT[1], __LINE__,
          "the client area keeps its " + std::to_string(CLIENT[0]) + " by " + std::to_string(CLIENT[1]) +
              " pixels (got " + std::to_string(client.right) + " by " + std::to_string(client.bottom) + ")");
    for (int axis = 0; axis < 2; ++axis) {
        bool placed = size[axis] > screen[axis] ? pos[axis] == 0
                                                : std::abs(2 * pos[axis] + size[axis] - screen[axis]) <= 1;
        Check(placed, __LINE__, std::string(axis ? "vertically" : "horizontally") +
                                    (size[axis] > screen[axis] ? " at the screen's edge" : " centred"));
    }
    CloseAndCheckExit(g);
}

// The system's text colour for the time of a scenario, as a dark or high-contrast theme sets it
// (HKCU\Control Panel\Colors\WindowText). A running Wine desktop reads that value only when
// it starts, so the colour is changed as the display settings change it, for every program.
struct SystemTextColour {
    explicit SystemTextColour(COLORREF colour) : old(GetSysColor(COLOR_WINDOWTEXT)) {
        INT element = COLOR_WINDOWTEXT;
        set = SetSysColors(1, &element, &colour) != FALSE;
    }
    ~SystemTextColour() {
        INT element = COLOR_WINDOWTEXT;
        if (set) SetSysColors(1, &element, &old);
    }
    SystemTextColour(const SystemTextColour&) = delete;
    SystemTextColour& operator=(const SystemTextColour&) = delete;
    COLORREF old;
    bool set = false;
};

// With white as the system's text colour, the status line's text stays readable on the white,
// green and red the game gives it; where the game sets no colour, the system's own stay.
void WhiteSystemText() {
    SystemTextColour white(RGB(255, 255, 255));
    CHECK(white.set);
    Session session(L"white-text");
    if (!session.ready) return;
    Game& g = session.g;
    // The welcome text has the system's colours, white on a light face: it hardly shows, which
    // tells that the setting reached the game.
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    CHECK(WaitFor([&] { return StatusBackground(g) == Rgb{GetRValue(face), GetGValue(face), GetBValue(face)}; }));
    Sleep(500);  // the text is painted with the background
    Check(StatusTextPixels(g) < 10, __LINE__, "the system's white text colour is in use");
    Shot(g.window, L"welcome");
    StartNewGame(g);
    CHECK(WaitFor([&] { return StatusBackground(g) == WHITE && StatusTextPixels(g) > 30; }));
    Shot(g.window, L"white");
    Guess(g, 'B');
    ClickAt(g.Control('A'));
    CHECK(WaitFor([&] { return StatusBackground(g) == GREEN; }));
    CHECK(WaitFor([&] { return StatusTextPixels(g) > 30; }));
    Shot(g.window, L"green");
    StartNewGame(g);
    for (wchar_t c : std::wstring(L"CDEFGH")) Guess(g, c);
    ClickAt(g.Control('I'));
    CHECK(WaitFor([&] { return StatusBackground(g) == RED; }));
    CHECK(WaitFor([&] { return StatusTextPixels(g) > 30; }));
    Shot(g.window, L"red");
    CloseAndCheckExit(g);
}

// An accessibility tool presses buttons with BM_CLICK, a sent message: the game acts at once,
// without any other input to wake it, and a disabled button still does nothing.
void AccessibilityClick() {
    Session session(L"bm-click");
    if (!session.ready) return;
    Game& g = session.g;
    auto click = [&](int id) {
        DWORD_PTR r = 0;
        SendMessageTimeoutW(g.Control(id), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &r);
    };
    click(STOP);  // disabled: nothing
    Sleep(300);
    CHECK(!Enabled(g, STOP) && !Visible(g, MASK));
    click(NEW_GAME);
    CHECK(WaitFor([&] { return Enabled(g, STOP) && TextOf(g.Control(MASK)) == L"----"; }, 2000));
    click(NEW_GAME);  // disabled during a game: must not start another
    click('B');
    CHECK(WaitFor([&] { return TextOf(g.Control(MASK)) == L"-BB-"; }, 2000));
    click('B');  // already tried, disabled: no wrong guess
    Sleep(300);
    CHECK(AreaIs(g, WHITE));
    CHECK_EQ_TEXT(TextOf(g.Control(MASK)), std::wstring(L"-BB-"));
    CloseAndCheckExit(g);
}

// --- the game as a player installed it ---

// The words of a dictionary file, split as the game splits them (CR LF, LF or CR).
std::vector<std::wstring> ReadWords(const std::wstring& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    std::vector<std::wstring> words;
    size_t start = 0;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') continue;
        std::wstring word;
        int n = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(bytes.data() + start),
                                    static_cast<int>(i - start), nullptr, 0);
        word.resize(static_cast<size_t>(n));
        MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(bytes.data() + start),
                            static_cast<int>(i - start), word.data(), n);
        if (i < bytes.size() || !word.empty()) words.push_back(word);
        if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return words;
}

// Whether `word` can be the word behind `mask` after the letters `tried`: a shown letter is in
// place, and a "-" hides a character that was not tried.
bool Fits(const std::wstring& word, const std::wstring& mask, const std::wstring& tried) {
    if (word.size() != mask.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (mask[i] != L'-' ? word[i] != mask[i] : tried.find(word[i]) != std::wstring::npos) return false;
    return true;
}

// The untried letter that most of the words still possible hold.
wchar_t NextLetter(const std::vector<std::wstring>& words, const std::wstring& mask, const std::wstring& tried) {
    int count[26] = {};
    for (const std::wstring& w : words) {
        if (!Fits(w, mask, tried)) continue;
        bool seen[26] = {};
        for (wchar_t c : w)
            if (c >= L'A' && c <= L'Z' && !seen[c - L'A']) seen[c - L'A'] = true, ++count[c - L'A'];
    }
    wchar_t best = 0;
    for (wchar_t c = L'A'; c <= L'Z'; ++c)
        if (tried.find(c) == std::wstring::npos && (!best || count[c - L'A'] > count[best - L'A'])) best = c;
    return best;
}

// A stage picture of the folder, and the points where it differs from the one before it (from
// white for the first): the drawing area shows the picture when it matches there.
struct Stage {
    RgbImage picture;
    std::vector<POINT> marks;
};

void FindMarks(Stage& stage, const RgbImage* before) {
    std::vector<POINT> all;
    for (int y = 0; y < std::min(stage.picture.height, AREA_H); ++y)
        for (int x = 0; x < std::min(stage.picture.width, AREA_W); ++x) {
            Rgb old = before && x < before->width && y < before->height ? before->At(x, y) : WHITE;
            if (!(stage.picture.At(x, y) == old)) all.push_back(POINT{x, y});
        }
    size_t step = std::max<size_t>(1, all.size() / 24);
    for (size_t i = 0; i < all.size(); i += step) stage.marks.push_back(all[i]);
}

bool AreaShows(const Game& g, const Stage& stage) {
    for (const POINT& p : stage.marks)
        if (!(AreaPixel(g, p.x, p.y) == stage.picture.At(p.x, p.y))) return false;
    return true;
}

// Whether a screenshot of the whole window shows the stage's picture in its drawing area.
bool ShotShows(const Game& g, const RgbImage& shot, const Stage& stage) {
    RECT frame{};
    GetWindowRect(g.window, &frame);
    POINT area{AREA_X, AREA_Y};
    ClientToScreen(g.window, &area);
    const int dx = area.x - frame.left, dy = area.y - frame.top;
    for (const POINT& p : stage.marks) {
        const int x = dx + p.x, y = dy + p.y;
        if (x >= shot.width || y >= shot.height || !(shot.At(x, y) == stage.picture.At(p.x, p.y))) return false;
    }
    return !stage.marks.empty();
}

// Plays one game on the folder's own files, choosing letters from its dictionary; true when won.
// The first wrong guess while `shoot` is set is photographed (the screenshot the docs show), and
// `shoot` cleared: the capture must show picture 1, not a white drawing area.
bool PlayOneGame(Game& g, const std::vector<std::wstring>& words, const Stage (&stage)[8], bool& shoot) {
    StartNewGame(g);
    std::wstring mask = TextOf(g.Control(MASK)), tried;
    CHECK(!mask.empty() && mask.find_first_not_of(L'-') == std::wstring::npos);
    int wrong = 0;
    while (!Enabled(g, NEW_GAME) && tried.size() < 26) {
        wchar_t letter = NextLetter(words, mask, tried);
        tried += letter;
        ClickAt(g.Control(letter));
        // A hit shows the letter, a miss the next picture; the last guess of a game ends it.
        bool seen = WaitFor([&] {
            return Enabled(g, NEW_GAME) || TextOf(g.Control(MASK)).find(letter) != std::wstring::npos ||
                   (wrong < 7 && AreaShows(g, stage[wrong + 1]) && !Enabled(g, letter));
        });
        Check(seen, __LINE__, std::string("letter ") + static_cast<char>(letter) + " has an effect");
        if (Enabled(g, NEW_GAME)) break;
        std::wstring now = TextOf(g.Control(MASK));
        if (now.find(letter) != std::wstring::npos) {
            mask = now;
        } else {
            ++wrong;
            Check(AreaShows(g, stage[wrong]), __LINE__, "wrong guess " + std::to_string(wrong) + " shows its picture");
            if (wrong == 1 && shoot) {
                shoot = false;
                RgbImage shot;
                Shot(g.window, L"in-progress", &shot);
                Check(ShotShows(g, shot, stage[1]), __LINE__, "the screenshot after a wrong guess shows picture 1");
            }
        }
    }
    CHECK(WaitFor([&] { return Enabled(g, NEW_GAME); }));
    std::wstring status = TextOf(g.Control(STATUS));
    bool isWon = status.rfind(WON, 0) == 0;
    std::wstring word = status.substr(WON.size());
    Check(isWon || status.rfind(LOST, 0) == 0, __LINE__, "the game ends won or lost (got \"" + Narrow(status) + "\")");
    Check(std::find(words.begin(), words.end(), word) != words.end(), __LINE__,
          "the word " + Narrow(word) + " comes from the folder's dico.txt");
    CHECK(word.size() == mask.size());
    if (isWon) {
        CHECK(wrong < 7 && word.find_first_not_of(tried + L"-") == std::wstring::npos);
        CHECK(WaitFor([&] { return StatusBackground(g) == GREEN; }));
    } else {
        CHECK(wrong == 6 && AreaShows(g, stage[7]));  // the seventh came with the end of the game
        CHECK(WaitFor([&] { return StatusBackground(g) == RED; }));
    }
    return isWon;
}

// The installed game, started in its own folder, plays to a win with the folder's own dictionary
// and pictures (a few games at most: the word is drawn at random).
std::wstring gFolder;
void Installed() {
    std::vector<std::wstring> words = ReadWords(gFolder + L"\\dico.txt");
    Check(words.size() >= 2, __LINE__, "the folder's dico.txt holds words");
    Stage stage[8];
    for (int k = 1; k <= 7; ++k) {
        stage[k].picture = ReadPng(gFolder + L"\\0" + std::to_wstring(k) + L".png");
        FindMarks(stage[k], k > 1 ? &stage[k - 1].picture : nullptr);
        Check(!stage[k].marks.empty(), __LINE__, "picture " + std::to_string(k) + " decodes and differs from the one before");
    }
    if (gFailures) return;
    Game g;
    if (!Launch(g, gFolder)) return;
    bool won = false, shoot = true;
    int game = 0;
    // Until a game is won and a wrong guess has been photographed (a game may be won without one).
    while ((!won || shoot) && game < 5 && gFailures == 0) {
        won = PlayOneGame(g, words, stage, shoot) || won;
        ++game;
    }
    Check(won, __LINE__, "a game is won within five");
    Check(!shoot, __LINE__, "a wrong guess is photographed within five games");
    std::printf("%s after %d game(s): %s\n", won ? "won" : "not won", game,
                Narrow(TextOf(g.Control(STATUS))).c_str());
    Shot(g.window, L"end");
    CloseAndCheckExit(g);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::map<std::wstring, void (*)()> scenarios = {
        {L"layout", Layout},
        {L"won", Won},
        {L"lost", Lost},
        {L"long-word", LongWord},
        {L"stop", Stop},
        {L"missing-dictionary", MissingDictionary},
        {L"missing-picture", MissingPicture},
        {L"platform-pictures", PlatformPictures},
        {L"other-directory", OtherDirectory},
        {L"keys", Keys},
        {L"wide-word", WideWord},
        {L"writes-nothing", WritesNothing},
        {L"narrow-screen", ScreenEdge},
        {L"low-screen", ScreenEdge},
        {L"bm-click", AccessibilityClick},
        {L"white-text", WhiteSystemText},
        {L"planted-dlls", PlantedDlls},
        {L"long-directory", LongDirectory},
        {L"installed", Installed},
    };
    // "installed" takes the game's folder, its working directory, as a fourth argument.
    auto it = argc >= 4 ? scenarios.find(argv[3]) : scenarios.end();
    if (it == scenarios.end() || argc != (it->second == Installed ? 5 : 4)) {
        std::printf("usage: gribanol_e2e_driver GAME_EXE SCREENSHOT_DIR SCENARIO\n"
                    "       gribanol_e2e_driver GAME_EXE SCREENSHOT_DIR installed GAME_FOLDER\n");
        return 2;
    }
    if (argc == 5) gFolder = WindowsPath(argv[4]);
    gExe = WindowsPath(argv[1]);
    gShots = WindowsPath(argv[2]);
    gScenario = argv[3];
    CreateDirectoryW(gShots.c_str(), nullptr);
    it->second();
    std::printf("%s: %d failed check(s)\n", Narrow(gScenario).c_str(), gFailures);
    return gFailures == 0 ? 0 : 1;
}
