// control_registry_test.cpp: the control registry the headless, GTK and web toolkits share: the
// Tab order round the window, where the focus goes when the control that has it is disabled or
// hidden, what each kind of control takes, and the numbers it refuses.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "toolkit/common/control_registry.h"

namespace {

struct Record : RegisteredControl {
    int payload = 0;  // what a backend keeps of its own
};

// A small window, in creation order: two buttons, a field, a drawing area and a last button.
// The drawing area never takes the focus.
constexpr int B1 = 1, F2 = 2, B3 = 3, A4 = 4, B5 = 5;

void MakeWindow(ControlRegistry<Record>& r) {
    // Numbers out of order, so that the creation order is not the numbers' order.
    const struct {
        int id;
        TkKind kind;
    } made[] = {{B3, TkKind::Button}, {F2, TkKind::Field}, {B1, TkKind::Button},
                {A4, TkKind::DrawingArea}, {B5, TkKind::Button}};
    for (const auto& m : made) ASSERT_NE(r.Add(m.id, m.kind, TkRect{0, 0, 10, 10}), nullptr);
}

enum class Op { Tab, ShiftTab, Disable, Hide, Enable };

struct FocusRow {
    const char* name;
    std::vector<int> disabled, hidden;  // before the step
    Op op;
    int at;        // Tab and Shift+Tab: from this control; the others: the control changed
    int focused;   // for a change: the control that has the focus as it is made
    int expected;  // where the focus goes; 0: nowhere (Tab) or it stays (a change)
};

void PrintTo(const FocusRow& row, std::ostream* os) { *os << row.name; }

// The creation order is B3 F2 B1 A4 B5.
const FocusRow FOCUS[] = {
    {"tab_goes_to_the_next", {}, {}, Op::Tab, B3, 0, F2},
    {"tab_skips_the_drawing_area", {}, {}, Op::Tab, B1, 0, B5},
    {"tab_goes_round_to_the_first", {}, {}, Op::Tab, B5, 0, B3},
    {"tab_skips_a_disabled_control", {F2}, {}, Op::Tab, B3, 0, B1},
    {"tab_skips_a_hidden_control", {}, {F2}, Op::Tab, B3, 0, B1},
    {"tab_round_past_disabled_and_hidden", {B3}, {F2}, Op::Tab, B5, 0, B1},
    {"tab_from_a_control_that_cannot_take_it", {B1}, {}, Op::Tab, B1, 0, B5},
    {"tab_from_no_control_takes_the_first", {B3}, {}, Op::Tab, 0, 0, F2},
    {"tab_from_an_unknown_number_takes_the_first", {}, {}, Op::Tab, 99, 0, B3},
    {"tab_stays_on_the_only_one_that_can", {B3, F2, B1}, {}, Op::Tab, B5, 0, B5},
    {"tab_goes_nowhere_when_none_can", {B3, F2, B1}, {B5}, Op::Tab, B5, 0, 0},
    {"shift_tab_goes_back", {}, {}, Op::ShiftTab, F2, 0, B3},
    {"shift_tab_skips_the_drawing_area", {}, {}, Op::ShiftTab, B5, 0, B1},
    {"shift_tab_goes_round_to_the_last", {}, {}, Op::ShiftTab, B3, 0, B5},
    {"shift_tab_skips_disabled_and_hidden", {B1}, {F2}, Op::ShiftTab, B5, 0, B3},
    {"shift_tab_from_no_control_takes_the_last", {B5}, {}, Op::ShiftTab, 0, 0, B1},
    {"disabled_under_the_focus_passes_it_on", {}, {}, Op::Disable, B3, B3, F2},
    {"passed_on_past_what_cannot_take_it", {B5}, {}, Op::Disable, B1, B1, B3},
    {"the_last_passes_it_round_to_the_first", {}, {}, Op::Disable, B5, B5, B3},
    {"hidden_under_the_focus_passes_it_on", {}, {}, Op::Hide, F2, F2, B1},
    {"disabled_elsewhere_the_focus_stays", {}, {}, Op::Disable, B1, B3, 0},
    {"with_no_focus_nothing_takes_it", {}, {}, Op::Disable, B1, 0, 0},
    {"the_only_one_passes_it_to_none", {B3, F2}, {B5}, Op::Disable, B1, B1, 0},
    {"enabled_under_the_focus_keeps_it", {}, {}, Op::Enable, F2, F2, 0},
};

class FocusTest : public testing::TestWithParam<FocusRow> {};

TEST_P(FocusTest, GoesWhereTheDesktopsDialogSendsIt) {
    const FocusRow& row = GetParam();
    ControlRegistry<Record> r;
    MakeWindow(r);
    for (int id : row.disabled) r.Set(*r.Find(id), TkState::Enabled, false, 0);
    for (int id : row.hidden) r.Set(*r.Find(id), TkState::Shown, false, 0);
    int got = -1;
    switch (row.op) {
        case Op::Tab: got = r.NextFocus(row.at, true); break;
        case Op::ShiftTab: got = r.NextFocus(row.at, false); break;
        case Op::Disable: got = r.Set(*r.Find(row.at), TkState::Enabled, false, row.focused); break;
        case Op::Hide: got = r.Set(*r.Find(row.at), TkState::Shown, false, row.focused); break;
        case Op::Enable: got = r.Set(*r.Find(row.at), TkState::Enabled, true, row.focused); break;
    }
    EXPECT_EQ(got, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Registry, FocusTest, testing::ValuesIn(FOCUS),
                         [](const testing::TestParamInfo<FocusRow>& p) { return std::string(p.param.name); });

TEST(ControlRegistryTest, KeepsTheCreationOrderAndEachRecord) {
    ControlRegistry<Record> r;
    MakeWindow(r);
    EXPECT_EQ(r.Ids(), (std::vector<int>{B3, F2, B1, A4, B5}));
    r.Find(F2)->payload = 7;
    const Record* f = r.Find(F2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->id, F2);
    EXPECT_EQ(f->kind, TkKind::Field);
    EXPECT_EQ(f->payload, 7);
    EXPECT_EQ(r.FindKind(F2, TkKind::Field), f);
    EXPECT_EQ(r.FindKind(F2, TkKind::Button), nullptr);
    std::vector<int> walked;
    r.ForEach([&](Record& c) { walked.push_back(c.id); });
    EXPECT_EQ(walked, r.Ids());
}

// A number already taken, 0 or below, or a rectangle without pixels: nothing is registered,
// and what was there stays as it was.
TEST(ControlRegistryTest, RefusesATakenNumberAndWhatNoControlCanBe) {
    ControlRegistry<Record> r;
    MakeWindow(r);
    r.Find(F2)->payload = 7;
    const struct {
        const char* name;
        int id;
        TkRect rect;
    } refused[] = {
        {"taken", F2, {0, 0, 10, 10}},   {"zero", 0, {0, 0, 10, 10}},
        {"negative", -3, {0, 0, 10, 10}}, {"no_width", 9, {0, 0, 0, 10}},
        {"no_height", 9, {0, 0, 10, 0}},  {"negative_width", 9, {0, 0, -1, 10}},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(r.Add(c.id, TkKind::Button, c.rect), nullptr) << c.name;
        EXPECT_EQ(r.Ids(), (std::vector<int>{B3, F2, B1, A4, B5})) << c.name;
    }
    EXPECT_EQ(r.Find(F2)->kind, TkKind::Field);
    EXPECT_EQ(r.Find(F2)->payload, 7);
    EXPECT_EQ(r.Find(9), nullptr);
}

TEST(ControlRegistryTest, AnUnknownNumberNamesNothing) {
    ControlRegistry<Record> r;
    MakeWindow(r);
    static std::vector<std::string> reported;
    reported.clear();
    EXPECT_EQ(r.Find(42), nullptr);
    EXPECT_EQ(r.Taking(42, TkGiven::Background, [](const std::string& w) { reported.push_back(w); }),
              nullptr);
    EXPECT_TRUE(reported.empty());  // no control: nothing to report
    EXPECT_EQ(ControlRegistry<Record>().NextFocus(42, true), 0);  // an empty window
}

// The window's teardown forgets every control: the numbers are free again.
TEST(ControlRegistryTest, ClearedItKnowsNoControl) {
    ControlRegistry<Record> r;
    MakeWindow(r);
    r.Clear();
    EXPECT_TRUE(r.Ids().empty());
    EXPECT_EQ(r.Find(B1), nullptr);
    EXPECT_EQ(r.NextFocus(0, true), 0);
    ASSERT_NE(r.Add(F2, TkKind::Field, TkRect{0, 0, 5, 5}), nullptr);
    EXPECT_EQ(r.Ids(), std::vector<int>{F2});
    EXPECT_EQ(r.NextFocus(0, true), F2);
}

// What each kind takes: a text is a button's or a field's, a background and a font a field's
// only; anything else is reported, with the call and the control, and refused.
TEST(ControlRegistryTest, EachKindTakesWhatTheContractGivesIt) {
    ControlRegistry<Record> r;
    MakeWindow(r);
    static std::vector<std::string> reported;
    const struct {
        int id;
        TkGiven given;
        const char* breach;  // nullptr: taken
    } rows[] = {
        {B1, TkGiven::Text, nullptr},
        {F2, TkGiven::Text, nullptr},
        {A4, TkGiven::Text, "TkSetText on control 4, the drawing area"},
        {F2, TkGiven::Background, nullptr},
        {B1, TkGiven::Background, "TkSetBackground on control 1, a button"},
        {A4, TkGiven::Background, "TkSetBackground on control 4, the drawing area"},
        {F2, TkGiven::Font, nullptr},
        {B3, TkGiven::Font, "TkSetFont on control 3, a button"},
        {A4, TkGiven::Font, "TkSetFont on control 4, the drawing area"},
    };
    for (const auto& row : rows) {
        reported.clear();
        Record* got = r.Taking(row.id, row.given, [](const std::string& w) { reported.push_back(w); });
        if (row.breach) {
            EXPECT_EQ(got, nullptr) << row.breach;
            EXPECT_EQ(reported, std::vector<std::string>{row.breach});
        } else {
            EXPECT_EQ(got, r.Find(row.id)) << row.id;
            EXPECT_TRUE(reported.empty()) << row.id;
        }
        // Without a report the call is refused the same, in silence (GTK and the page).
        EXPECT_EQ(r.Taking(row.id, row.given) == nullptr, row.breach != nullptr) << row.id;
    }
}

// A press reaches the game on a button that is enabled and shown, nothing else.
TEST(ControlRegistryTest, OnlyAnEnabledShownButtonTakesAPress) {
    ControlRegistry<Record> r;
    MakeWindow(r);
    r.Set(*r.Find(B3), TkState::Enabled, false, 0);
    r.Set(*r.Find(B5), TkState::Shown, false, 0);
    EXPECT_TRUE(TakesPress(*r.Find(B1)));
    EXPECT_FALSE(TakesPress(*r.Find(B3)));
    EXPECT_FALSE(TakesPress(*r.Find(B5)));
    EXPECT_FALSE(TakesPress(*r.Find(F2)));
    EXPECT_FALSE(TakesPress(*r.Find(A4)));
}

}  // namespace
