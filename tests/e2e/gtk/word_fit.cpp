// word_fit.cpp: checks a word list against the masked-word field, with the real font stack.
//
// The masked-word field (CTRL_MASK) is 228 pixels wide and shows the word in Arial, 24 points
// (32 pixels at 96 dots per inch). Every word of the list must be readable there in every state
// of a game: all hidden (a row of "-"), partly revealed and complete. A position therefore needs
// the wider of its letter and "-", and the word's width is the sum of those, each rounded up to a
// whole pixel.
// GDI draws whole-pixel advances, rounded to the nearest pixel under Wine; rounding up covers a
// hinted advance one pixel wider than that. Fontconfig must resolve "Arial" to Liberation Sans,
// the font with Arial's metrics that Debian ships; any other font would measure something else.
//
// The text width the field leaves, on each toolkit:
// - GTK: the field's stylesheet gives a 2 + 1 pixel border and 2 + 2 pixels of padding, so
//   228 - 3 - 4 = 221 pixels.
// - Windows: the sunken client edge takes 2 pixels each side, the EDIT keeps its text 1 pixel
//   inside a client edge, and an EDIT given a TrueType font sets its margins to half the font's
//   average character width each side (EC_USEFONTINFO), that average being
//   ((width of a..zA..Z) / 26 + 1) / 2 in whole pixels. With Arial at 32 pixels that is 19, so
//   9 + 9 and 228 - 4 - 2 - 18 = 204 pixels, the formatting rectangle (10 to 214 in a 224-pixel
//   client area) that EM_GETRECT reports under Wine for an EDIT with this field's styles, size
//   and font.
// The list must fit the smaller of the two.
//
// Usage: gribanol_word_fit DICO.TXT [MINIMUM-WORDS]
// Prints every word that is too wide, repeated, or holds a character other than A to Z and "-",
// and exits 1 if there is any, or if the list holds fewer than MINIMUM-WORDS (default 1000).
#include <pango/pangoft2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int FIELD_WIDTH = 228;
constexpr int GTK_BORDER = 2 + 1;   // left and right border of the field's stylesheet
constexpr int GTK_PADDING = 2 + 2;  // left and right padding of the field's stylesheet
constexpr int CLIENT_EDGE = 2 + 2;  // WS_EX_CLIENTEDGE, left and right
constexpr int EDIT_INSET = 1 + 1;   // an EDIT's text rectangle inside a client edge
constexpr double DPI = 96.0;
constexpr const char* FONT = "Arial 24";
constexpr const char* EXPECTED_FAMILY = "Liberation Sans";

// Widths of text in the field's font.
class Metrics {
public:
    Metrics() {
        map_ = pango_ft2_font_map_new();
        pango_ft2_font_map_set_resolution(PANGO_FT2_FONT_MAP(map_), DPI, DPI);
        context_ = pango_font_map_create_context(map_);
        pango_context_set_round_glyph_positions(context_, FALSE);
        desc_ = pango_font_description_from_string(FONT);
        pango_context_set_font_description(context_, desc_);
        layout_ = pango_layout_new(context_);
    }
    ~Metrics() {
        g_object_unref(layout_);
        pango_font_description_free(desc_);
        g_object_unref(context_);
        g_object_unref(map_);
    }
    Metrics(const Metrics&) = delete;
    Metrics& operator=(const Metrics&) = delete;

    // The family of the font fontconfig chose for the field's face.
    std::string Family() const {
        PangoFont* font = pango_font_map_load_font(map_, context_, desc_);
        if (!font) return "";
        PangoFontDescription* d = pango_font_describe(font);
        const char* name = pango_font_description_get_family(d);
        std::string family = name ? name : "";
        pango_font_description_free(d);
        g_object_unref(font);
        return family;
    }

    // The logical width of `text` laid out as one run, with kerning, in Pango units.
    int RunWidth(const std::string& text) {
        pango_layout_set_text(layout_, text.c_str(), static_cast<int>(text.size()));
        PangoRectangle logical;
        pango_layout_get_extents(layout_, nullptr, &logical);
        return logical.width;
    }

    // The advance of one character in Pango units.
    int Advance(char c) {
        auto it = advances_.find(c);
        if (it != advances_.end()) return it->second;
        return advances_[c] = RunWidth(std::string(1, c));
    }

private:
    PangoFontMap* map_ = nullptr;
    PangoContext* context_ = nullptr;
    PangoFontDescription* desc_ = nullptr;
    PangoLayout* layout_ = nullptr;
    std::map<char, int> advances_;
};

int CeilPixels(int units) { return (units + PANGO_SCALE - 1) / PANGO_SCALE; }
int RoundPixels(int units) { return (units + PANGO_SCALE / 2) / PANGO_SCALE; }

bool ValidCharacters(const std::string& w) {
    if (w.empty() || w.front() == '-' || w.back() == '-') return false;
    for (size_t i = 0; i < w.size(); ++i) {
        char c = w[i];
        if (c == '-') {
            if (w[i + 1] == '-') return false;
        } else if (c < 'A' || c > 'Z') {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: gribanol_word_fit DICO.TXT [MINIMUM-WORDS]\n");
        return 2;
    }
    const long minimum = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 1000;
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    Metrics m;
    const std::string family = m.Family();
    if (family != EXPECTED_FAMILY) {
        std::printf("\"%s\" resolves to \"%s\", not %s: nothing measured\n", FONT, family.c_str(),
                    EXPECTED_FAMILY);
        return 1;
    }

    int average = 0;
    for (char c = 'a'; c <= 'z'; ++c) average += RoundPixels(m.Advance(c));
    for (char c = 'A'; c <= 'Z'; ++c) average += RoundPixels(m.Advance(c));
    average = (average / 26 + 1) / 2;
    const int gtkWidth = FIELD_WIDTH - GTK_BORDER - GTK_PADDING;
    const int winWidth = FIELD_WIDTH - CLIENT_EDGE - EDIT_INSET - 2 * (average / 2);
    const int usable = std::min(gtkWidth, winWidth);
    std::printf("font %s (%s); average character width %d px; text width GTK %d px, Windows %d px: "
                "words must fit %d px\n",
                FONT, family.c_str(), average, gtkWidth, winWidth, usable);

    int faults = 0;
    if (bytes.find('\r') != std::string::npos) {
        std::printf("the file holds CR: its lines end with LF only\n");
        ++faults;
    }
    if (!bytes.empty() && bytes.back() != '\n') {
        std::printf("the last line has no LF\n");
        ++faults;
    }

    std::vector<std::string> words;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string w = bytes.substr(start, end - start);
        if (!w.empty() && w.back() == '\r') w.pop_back();
        words.push_back(w);
        start = end + 1;
    }

    std::set<std::string> seen;
    int widest = 0;
    std::string widestWord;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const size_t line = i + 1;
        if (!ValidCharacters(w)) {
            std::printf("line %zu: \"%s\" is not A to Z with single inner \"-\"\n", line,
                        w.c_str());
            ++faults;
            continue;
        }
        if (!seen.insert(w).second) {
            std::printf("line %zu: %s is repeated\n", line, w.c_str());
            ++faults;
        }
        // The widest state of the game: each position as the wider of its letter and "-".
        int width = 0;
        for (char c : w) width += CeilPixels(std::max(m.Advance(c), m.Advance('-')));
        // Kerning could only make a run wider than that sum if a pair kerned apart; check the
        // complete word and the all-hidden mask as the field lays them out too.
        const std::string mask(w.size(), '-');
        const int run = std::max(m.RunWidth(w), m.RunWidth(mask));
        width = std::max(width, CeilPixels(run));
        if (width > widest) {
            widest = width;
            widestWord = w;
        }
        if (width > usable) {
            std::printf("line %zu: %s needs %d px, the field shows %d px\n", line, w.c_str(), width,
                        usable);
            ++faults;
        }
    }
    std::printf("%zu words; widest %s, %d px\n", words.size(), widestWord.c_str(), widest);
    if (static_cast<long>(words.size()) < minimum) {
        std::printf("%zu words, fewer than %ld\n", words.size(), minimum);
        ++faults;
    }
    if (faults) std::printf("%d fault(s)\n", faults);
    return faults ? 1 : 0;
}
