// game_facts.h: the game's facts as its tests expect them (its texts, window, controls, colours
// and font), read from tests/facts/game_facts.txt. The build gives the file's path. A fact the
// file does not hold, or holds in another form than asked, ends the program with a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace facts {

// The fields of fact `key`, in UTF-8, the quotes of a text taken off. (The functions that
// return a reference take the key as a view: GCC 14 warns of a reference bound to what a
// function returns when a temporary std::string was its argument.)
const std::vector<std::string>& Fields(std::string_view key);
// A fact of one text, in UTF-16.
std::u16string Text(const std::string& key);
// A fact of `count` numbers (a colour's red, green and blue; a size), and a fact of one number.
std::vector<int> Numbers(const std::string& key, size_t count);
int Number(const std::string& key);

// One row of the window's table of controls.
struct Control {
    std::string key;  // new_game, stop, status, A to Z, gallows, mask
    int number;
    std::string kind;  // button, field, area
    int x, y, width, height;  // in client pixels
    bool enabled, visible;    // as the player first sees it
    std::u16string text;      // its first text
    std::u16string name;      // the accessible name the game gives it; empty for none
};
// Every control, in the order the window creates them.
const std::vector<Control>& Controls();
// The control of that key ("status", "A").
const Control& ControlOf(std::string_view key);
// The drawing area's accessible name after k wrong guesses, 1 to 7.
std::u16string StageName(int k);

}  // namespace facts
