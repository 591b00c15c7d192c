// check_linux.cpp: gribanol-dico on Linux: the masked-word field as the GTK game lays it out,
// measured with Pango and fontconfig, the font stack GTK draws it with.
#include <pango/pangoft2.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check/check.h"
#include "game/controls.h"
#include "text/utf.h"

namespace {

// GTK's resolution unless the desktop sets another: 24 points are 32 pixels.
constexpr double DPI = 96.0;

struct Pango {
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;  // positions as laid out, not rounded: the page's way
    PangoContext* rounded = nullptr;  // glyphs at whole pixels, as GTK lays its fields out
    PangoLayout* layout = nullptr;
    PangoLayout* roundedLayout = nullptr;
};
Pango g;

long long LogicalWidth(PangoLayout* layout, std::u16string_view text) {
    const std::string utf8 = ToUtf8(text);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return logical.width;
}

}  // namespace

bool OpenFieldFont(FieldFont& font) {
    g.map = pango_ft2_font_map_new();
    pango_ft2_font_map_set_resolution(PANGO_FT2_FONT_MAP(g.map), DPI, DPI);
    g.context = pango_font_map_create_context(g.map);
    g.rounded = pango_font_map_create_context(g.map);
    pango_context_set_round_glyph_positions(g.context, FALSE);
    pango_context_set_round_glyph_positions(g.rounded, TRUE);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, ToUtf8(MASK_FONT_FACE).c_str());
    pango_font_description_set_size(desc, MASK_FONT_POINTS * PANGO_SCALE);
    pango_context_set_font_description(g.context, desc);
    pango_context_set_font_description(g.rounded, desc);
    PangoFont* chosen = pango_font_map_load_font(g.map, g.context, desc);
    pango_font_description_free(desc);
    if (!chosen) {
        CloseFieldFont();
        return false;
    }
    PangoFontDescription* described = pango_font_describe(chosen);
    const char* family = pango_font_description_get_family(described);
    font.family.clear();
    if (family) AppendUtf8AsUtf16(reinterpret_cast<const uint8_t*>(family), strlen(family), font.family);
    pango_font_description_free(described);
    g_object_unref(chosen);
    g.layout = pango_layout_new(g.context);
    g.roundedLayout = pango_layout_new(g.rounded);
    font.unitsPerPixel = PANGO_SCALE;
    return true;
}

long long FieldTextWidth(std::u16string_view text) { return LogicalWidth(g.layout, text); }

long long FieldWholeAdvance(char16_t c) {
    return LogicalWidth(g.roundedLayout, std::u16string_view(&c, 1)) / PANGO_SCALE;
}

void CloseFieldFont() {
    if (g.layout) g_object_unref(g.layout);
    if (g.roundedLayout) g_object_unref(g.roundedLayout);
    if (g.context) g_object_unref(g.context);
    if (g.rounded) g_object_unref(g.rounded);
    if (g.map) g_object_unref(g.map);
    g = Pango{};
}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps its configuration and caches to the end of the process, and letting them go
// (FcFini) asserts while Pango's own caches still refer to them: in a build with
// AddressSanitizer, that is no leak to report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

void SayLine(std::u16string_view line) {
    std::string out = ToUtf8(line);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
}

void SayError(std::u16string_view line) {
    std::fflush(stdout);
    std::string out = ToUtf8(line);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
}

bool WriteWholeFile(const std::u16string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(ToUtf8(path).c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

int main(int argc, char** argv) {
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) {
        std::u16string arg;
        const std::string bytes = argv[i];
        // A name that is not UTF-8 cannot be spelled for the file functions; it stays unreadable.
        if (!AppendUtf8AsUtf16(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), arg))
            arg.assign(1, u'\uFFFD');
        args.push_back(arg);
    }
    int code = CheckMain(args);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        SayError(u"gribanol-dico : impossible d'écrire le rapport");
        return EXIT_UNWRITABLE;
    }
    return code;
}
