// game_facts.cpp: reads tests/facts/game_facts.txt once, at the first fact asked for.
#include "support/game_facts.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <utility>

#include "text/utf.h"

namespace facts {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", GRIBANOL_FACTS_FILE, what.c_str());
    std::fflush(stderr);
    std::abort();
}

using Facts = std::vector<std::pair<std::string, std::vector<std::string>>>;

// KEY = FIELD FIELD ...; a field is a run of non-spaces or a text between double quotes.
Facts Read() {
    std::ifstream in(GRIBANOL_FACTS_FILE, std::ios::binary);
    if (!in) Fail("cannot be read");
    Facts facts;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t equals = line.find(" = ");
        if (equals == std::string::npos) Fail("line " + std::to_string(number) + " has no \" = \"");
        std::vector<std::string> fields;
        for (size_t at = equals + 3; at < line.size();) {
            if (line[at] == ' ') {
                ++at;
            } else if (line[at] == '"') {
                const size_t end = line.find('"', at + 1);
                if (end == std::string::npos) Fail("line " + std::to_string(number) + " has a text without its end");
                fields.push_back(line.substr(at + 1, end - at - 1));
                at = end + 1;
            } else {
                const size_t end = std::min(line.find(' ', at), line.size());
                fields.push_back(line.substr(at, end - at));
                at = end;
            }
        }
        facts.emplace_back(line.substr(0, equals), std::move(fields));
    }
    return facts;
}

const Facts& All() {
    static const Facts facts = Read();
    return facts;
}

std::u16string Utf16(const std::string& utf8, const std::string& key) {
    std::u16string out;
    if (!AppendUtf8AsUtf16(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(), out))
        Fail(key + " is not UTF-8");
    return out;
}

int ToNumber(const std::string& field, const std::string& key) {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(field, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != field.size()) Fail(key + ": \"" + field + "\" is not a number");
    return value;
}

bool OneOf(const std::string& field, const char* yes, const char* no, const std::string& key) {
    if (field != yes && field != no) Fail(key + ": \"" + field + "\" is neither " + yes + " nor " + no);
    return field == yes;
}

}  // namespace

const std::vector<std::string>& Fields(std::string_view key) {
    for (const auto& [name, fields] : All())
        if (name == key) return fields;
    Fail("no fact " + std::string(key));
}

std::u16string Text(const std::string& key) {
    const std::vector<std::string>& fields = Fields(key);
    if (fields.size() != 1) Fail(key + " is not one text");
    return Utf16(fields[0], key);
}

std::vector<int> Numbers(const std::string& key, size_t count) {
    std::vector<int> numbers;
    for (const std::string& field : Fields(key)) numbers.push_back(ToNumber(field, key));
    if (numbers.size() != count) Fail(key + " is not " + std::to_string(count) + " numbers");
    return numbers;
}

int Number(const std::string& key) { return Numbers(key, 1)[0]; }

const std::vector<Control>& Controls() {
    static const std::vector<Control> controls = [] {
        std::vector<Control> out;
        const std::string prefix = "control.";
        for (const auto& [name, f] : All()) {
            if (name.compare(0, prefix.size(), prefix) != 0) continue;
            if (f.size() != 10) Fail(name + " has not the 10 fields of a control");
            out.push_back(Control{name.substr(prefix.size()), ToNumber(f[0], name), f[1],
                                  ToNumber(f[2], name), ToNumber(f[3], name), ToNumber(f[4], name),
                                  ToNumber(f[5], name), OneOf(f[6], "enabled", "disabled", name),
                                  OneOf(f[7], "shown", "hidden", name), Utf16(f[8], name),
                                  Utf16(f[9], name)});
        }
        return out;
    }();
    return controls;
}

const Control& ControlOf(std::string_view key) {
    for (const Control& c : Controls())
        if (c.key == key) return c;
    Fail("no control " + std::string(key));
}

std::u16string StageName(int k) { return Text("name.stage." + std::to_string(k)); }

}  // namespace facts
