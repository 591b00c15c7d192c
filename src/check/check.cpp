// check.cpp: gribanol-dico's verdicts on each line of a word list, its summary, and the clean
// list it writes.
#include "check/check.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "game/controls.h"
#include "game/rules.h"
#include "resources/word_list.h"
#include "toolkit/gtk/field_insets.h"

namespace {

constexpr char16_t PROGRAM[] = u"gribanol-dico";
constexpr char16_t USAGE[] =
    u"usage : gribanol-dico [--tout] [--propre PROPRE.txt] [FICHIER]   (par défaut dico.txt)";
// A word longer than this is shown cut, with its length.
constexpr size_t SHOWN_UNITS = 60;
// Lines of one rule shown before the report only counts them (unless --tout).
constexpr size_t SHOWN_PER_RULE = 10;

// The masked-word field of each platform the game ships on: a word must fit all of them, so a
// list made on one system plays on every other. Each room is the width, in pixels, that the
// field leaves to its text (tests/check/field_room_test.py holds each to the field the game
// lays out on that platform).
struct Field {
    const char16_t* where;
    int room;
};
constexpr Field FIELDS[] = {
    // GTK: the border and the padding the field's stylesheet gives it (field_insets.h: 2 pixels
    // of border on the left and 1 on the right, 2 pixels of padding each side).
    {u"sous Linux (GTK)", GtkFieldTextRoom(MASK_FIELD_WIDTH)},
    // Windows: the sunken edge takes 2 pixels each side, the EDIT keeps its text 1 pixel inside
    // it, and its margins are half the font's average character width each side, 9 pixels for
    // Arial at 32 pixels (the formatting rectangle EM_GETRECT gives).
    {u"sous Windows", MASK_FIELD_WIDTH - (2 + 2) - (1 + 1) - (9 + 9)},
    // The page: a border of 2 pixels and a padding of 2 each side (index.html, .gb-field).
    {u"sur la page", MASK_FIELD_WIDTH - (2 + 2) - (2 + 2)},
};
constexpr size_t PLATFORMS = sizeof FIELDS / sizeof FIELDS[0];
constexpr int NarrowestRoom() {
    int room = FIELDS[0].room;
    for (const Field& f : FIELDS) room = std::min(room, f.room);
    return room;
}

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }
std::u16string Number(unsigned long long n) { return Ascii(std::to_string(n)); }

std::u16string CodePoint(char32_t c) {
    static const char HEX[] = "0123456789ABCDEF";
    std::u16string out = u"U+";
    int digits = c > 0xFFFF ? (c > 0xFFFFF ? 6 : 5) : 4;
    for (int k = digits - 1; k >= 0; --k) out += static_cast<char16_t>(HEX[(c >> (4 * k)) & 0xF]);
    return out;
}

// Characters a terminal would not show, or would show as nothing.
bool Invisible(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

// `word` in quotes, its invisible characters as <U+XXXX>, cut after SHOWN_UNITS units.
std::u16string Shown(std::u16string_view word) {
    std::u16string out = u"\"";
    size_t n = std::min(word.size(), SHOWN_UNITS);
    if (n < word.size() && n > 0 && word[n - 1] >= 0xD800 && word[n - 1] < 0xDC00) --n;
    for (size_t i = 0; i < n; ++i) {
        if (Invisible(word[i])) {
            out += u'<';
            out += CodePoint(word[i]);
            out += u'>';
        } else {
            out += word[i];
        }
    }
    out += u"\"";
    if (n < word.size()) out += u"… (" + Number(word.size()) + u" caractères)";
    return out;
}

bool Letter(char16_t c) { return c >= u'A' && c <= u'Z'; }

// What a letter is written as in capitals without accents, as French writes them: É is E,
// Œ is OE, Æ is AE, ß is SS. Latin letters of U+00C0 to U+017F, the typographic ligatures of
// U+FB00 to U+FB06; a combining accent (U+0300 to U+036F) is written as nothing. Null for
// anything else; '*' in the tables marks a letter written with two.
const char* Folded(char16_t c) {
    static const char LATIN1[] = "AAAAAA*CEEEEIIIIDNOOOOO.OUUUUY**AAAAAA*CEEEEIIIIDNOOOOO.OUUUUY*Y";
    static const char LATIN_A[] =
        "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGGGGGGHHHHIIIIIIIIII**JJKKKLLLLLLLLLLNNNNNNNNNOOOOOO**"
        "RRRRRRSSSSSSSSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS";
    static_assert(sizeof LATIN1 == 0x40 + 1 && sizeof LATIN_A == 0x80 + 1);
    static const char* const LIGATURES[] = {"FF", "FI", "FL", "FFI", "FFL", "ST", "ST"};
    static const char LETTERS[] =
        "A\0B\0C\0D\0E\0F\0G\0H\0I\0J\0K\0L\0M\0N\0O\0P\0Q\0R\0S\0T\0U\0V\0W\0X\0Y\0Z";
    if (c >= u'a' && c <= u'z') return LETTERS + 2 * (c - u'a');
    if (c >= 0x300 && c <= 0x36F) return "";
    if (c >= 0xFB00 && c <= 0xFB06) return LIGATURES[c - 0xFB00];
    if (c == 0x1E9E) return "SS";
    const char* in = nullptr;
    if (c >= 0xC0 && c <= 0xFF) in = LATIN1 + (c - 0xC0);
    if (c >= 0x100 && c <= 0x17F) in = LATIN_A + (c - 0x100);
    if (!in || *in == '.') return nullptr;
    if (*in != '*') return LETTERS + 2 * (*in - 'A');
    switch (c) {
    case 0xC6: case 0xE6: return "AE";
    case 0xDE: case 0xFE: return "TH";
    case 0xDF: return "SS";
    case 0x132: case 0x133: return "IJ";
    default: return "OE";  // U+0152, U+0153
    }
}

// `word` in capitals without accents, without the spaces, tabs and byte order mark around it;
// a character that is no letter stays as it is (the word is then judged for it).
std::u16string Fold(std::u16string_view word) {
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == 0xA0 || c == 0xFEFF; };
    size_t begin = 0, end = word.size();
    while (begin < end && blank(word[begin])) ++begin;
    while (end > begin && blank(word[end - 1])) --end;
    std::u16string out;
    out.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
        const char16_t c = word[i];
        if (Letter(c) || c == MASK_CHAR) {
            out += c;
        } else if (const char* f = Folded(c)) {
            for (; *f; ++f) out += static_cast<char16_t>(*f);
        } else {
            out += c;
        }
    }
    return out;
}

// The rules a line can break, each counted, and each line of the report under one.
enum Rule { CP1252, EMPTY, LOWER, ACCENT, CHARACTER, NO_LETTER, WIDE, REPEAT, RULES };

// Why no game on `word` can be won, and under which rule, or an empty text when one can. A game
// is won when a guessed letter completes the word, so the word needs at least one letter, and
// every other character must be MASK_CHAR, which shows as itself from the start.
std::u16string Unwinnable(std::u16string_view word, Rule& rule) {
    bool letter = false;
    for (size_t i = 0; i < word.size(); ++i) {
        const char16_t c = word[i];
        if (Letter(c)) {
            letter = true;
            continue;
        }
        if (c == MASK_CHAR) continue;
        rule = CHARACTER;
        if (c == 0xFEFF && i == 0)
            return u"il commence par la marque d'ordre des octets (BOM) ; enregistrez le "
                   u"fichier en UTF-8 sans BOM";
        if (c == u' ') return u"il contient une espace";
        if (Invisible(c)) return u"il contient le caractère invisible " + CodePoint(c);
        if (c >= u'a' && c <= u'z') {
            rule = LOWER;
            return u"\"" + std::u16string(1, c) + u"\" est une minuscule ; seules les "
                   u"capitales A à Z se devinent";
        }
        if (const char* f = Folded(c)) {
            rule = ACCENT;
            if (!*f)
                return u"il contient l'accent seul " + CodePoint(c) +
                       u" ; écrivez la lettre sans accent";
            return u"\"" + std::u16string(1, c) + u"\" ne se devine pas ; écrivez " +
                   Ascii(f);
        }
        std::u16string shown(1, c);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < word.size()) shown += word[i + 1];
        return u"\"" + shown + u"\" n'est ni une lettre de A à Z ni \"-\"";
    }
    if (!letter) {
        rule = NO_LETTER;
        return u"il n'a aucune lettre à deviner";
    }
    return std::u16string();
}

// What the field can show of a word: its letters A to Z revealed or as MASK_CHAR, every other
// character as MASK_CHAR for good. The widest state of a game puts at each position the wider of
// its letter and MASK_CHAR. Widths are measured once per character and pair of them.
struct Widths {
    static constexpr int SYMBOLS = 27;  // A to Z, then MASK_CHAR
    long long whole[SYMBOLS];           // advances in whole pixels, as the desktops lay them out
    long long fine[SYMBOLS];            // advances in font units, as the page lays them out
    long long kerning[SYMBOLS][SYMBOLS];  // font units a pair adds to its two advances
    long long unitsPerPixel;

    static int Symbol(char16_t c) { return Letter(c) ? c - u'A' : SYMBOLS - 1; }
    static char16_t Char(int s) { return s == SYMBOLS - 1 ? MASK_CHAR : static_cast<char16_t>(u'A' + s); }

    void Measure(long long units) {
        unitsPerPixel = units;
        for (int a = 0; a < SYMBOLS; ++a) {
            whole[a] = FieldWholeAdvance(Char(a));
            fine[a] = FieldTextWidth(std::u16string(1, Char(a)));
        }
        for (int a = 0; a < SYMBOLS; ++a)
            for (int b = 0; b < SYMBOLS; ++b)
                kerning[a][b] = FieldTextWidth(std::u16string{Char(a), Char(b)}) - fine[a] -
                                fine[b];
    }

    // The widest the field shows `word` in any state of a game, in whole pixels, on each
    // platform (in the order of FIELDS). GTK and GDI place each character at a whole pixel: a
    // position takes the whole-pixel advance of its letter or of MASK_CHAR, whichever is wider.
    // The page lays characters out at fractions of a pixel: the sum of the finer advances,
    // rounded up once. Kerning can only narrow a word, except for the pairs that move apart:
    // those are added, on GTK and on the page, which kern (an EDIT does not).
    void Widest(std::u16string_view word, long long* widths) const {
        const int mask = SYMBOLS - 1;
        long long desktop = 0, page = 0, apart = 0;
        int previous = -1;
        for (char16_t c : word) {
            const int s = Symbol(c);
            desktop += std::max(whole[s], whole[mask]);
            page += std::max(fine[s], fine[mask]);
            if (previous >= 0) {
                apart += std::max({0LL, kerning[previous][s], kerning[mask][s],
                                   kerning[previous][mask], kerning[mask][mask]});
            }
            previous = s;
        }
        const long long apartPixels = (apart + unitsPerPixel - 1) / unitsPerPixel;
        widths[0] = desktop + apartPixels;
        widths[1] = desktop;
        widths[2] = (page + apart + unitsPerPixel - 1) / unitsPerPixel;
    }
};

// Where each word was first seen: an open-addressed table of (hash, line + 1), 0 for free.
// `WordAt(index)` gives the word a line stands for, to tell words of the same hash apart.
template <class WordAt>
class FirstSeen {
public:
    FirstSeen(WordAt wordAt, size_t count)
        : wordAt_(wordAt), slots_(count + count / 3 + 1, Slot{0, 0}) {}

    // The line (1-based) where `word` stood before `line`, or 0 when this is its first time.
    size_t Earlier(std::u16string_view word, size_t line) {
        const uint64_t hash = std::hash<std::u16string_view>{}(word);
        size_t at = hash % slots_.size();
        for (;; at = (at + 1) % slots_.size()) {
            Slot& s = slots_[at];
            if (s.line == 0) {
                s = Slot{hash, line};
                return 0;
            }
            if (s.hash == hash && wordAt_(s.line - 1) == word) return s.line;
        }
    }

private:
    struct Slot {
        uint64_t hash;
        uint64_t line;
    };
    WordAt wordAt_;
    std::vector<Slot> slots_;
};

// "1 mot" or "2 mots".
std::u16string Count(size_t n, std::u16string_view one, std::u16string_view many) {
    return Number(n) + u" " + std::u16string(n < 2 ? one : many);
}

// The report: every verdict counted under its rule, the first SHOWN_PER_RULE of each shown
// (all of them with --tout).
struct Report {
    bool everything = false;
    size_t count[RULES] = {};
    size_t wideOn[PLATFORMS] = {};

    // Counts a verdict under `rule`, and shows the line `make()` writes for it when it is shown.
    template <class Make>
    void Verdict(Rule rule, Make make) {
        if (++count[rule] <= SHOWN_PER_RULE || everything) SayLine(make());
    }
    size_t Left() const {
        size_t left = 0;
        if (!everything)
            for (size_t n : count) left += n > SHOWN_PER_RULE ? n - SHOWN_PER_RULE : 0;
        return left;
    }
};

// "221 pixels sous Linux (GTK), 204 sous Windows et 220 sur la page".
std::u16string Rooms() {
    std::u16string out;
    for (size_t p = 0; p < PLATFORMS; ++p) {
        out += p == 0 ? u"" : (p + 1 == PLATFORMS ? u" et " : u", ");
        out += Number(FIELDS[p].room) + (p == 0 ? u" pixels " : u" ") + FIELDS[p].where;
    }
    return out;
}

// "205 pixels pour 204 sous Windows" or "230 pixels pour 221 sous Linux (GTK), 230 pour 204
// sous Windows et 226 pour 220 sur la page": the platforms whose field `width` (one per platform)
// does not fit, each counted in `r`; an empty text when it fits them all.
std::u16string TooWide(const long long* width, Report& r) {
    size_t total = 0;
    for (size_t p = 0; p < PLATFORMS; ++p) total += width[p] > FIELDS[p].room;
    std::u16string out;
    size_t named = 0;
    for (size_t p = 0; p < PLATFORMS; ++p) {
        if (width[p] <= FIELDS[p].room) continue;
        ++r.wideOn[p];
        out += named == 0 ? u"" : (named + 1 == total ? u" et " : u", ");
        out += Number(width[p]) + (named == 0 ? u" pixels pour " : u" pour ") +
               Number(FIELDS[p].room) + u" " + FIELDS[p].where;
        ++named;
    }
    return out;
}

// What the report says at its end of each rule that was broken, with a hint.
void Summary(const Report& r, bool cleaning) {
    auto say = [&](Rule rule, std::u16string_view one, std::u16string_view many,
                   std::u16string_view hint) {
        if (r.count[rule]) SayLine(Count(r.count[rule], one, many) + u" : " + std::u16string(hint));
    };
    say(CP1252, u"ligne lue en Windows-1252", u"lignes lues en Windows-1252",
        u"enregistrez le fichier en UTF-8.");
    say(EMPTY, u"ligne vide", u"lignes vides", u"retirez-les, le jeu les tirerait comme des mots.");
    say(LOWER, u"mot en minuscules", u"mots en minuscules",
        u"écrivez la liste en capitales, seules les lettres A à Z se devinent.");
    say(ACCENT, u"mot avec accent ou ligature", u"mots avec accent ou ligature",
        u"écrivez-les sans : É s'écrit E, Ç s'écrit C, Œ s'écrit OE, Æ s'écrit AE.");
    say(CHARACTER, u"mot avec un autre caractère", u"mots avec un autre caractère",
        u"un mot ne s'écrit qu'avec les lettres A à Z et le trait d'union \"-\" (ni espace, ni "
        u"chiffre, ni apostrophe).");
    say(NO_LETTER, u"mot sans lettre", u"mots sans lettre", u"il n'y aurait rien à deviner.");
    if (r.count[WIDE]) {
        std::u16string on;
        for (size_t p = 0; p < PLATFORMS; ++p) {
            if (r.wideOn[p])
                on += (on.empty() ? u"" : u", ") + Number(r.wideOn[p]) + u" " + FIELDS[p].where;
        }
        SayLine(Count(r.count[WIDE], u"mot trop large", u"mots trop larges") + u" (" + on +
                u") : le champ du mot montre " + Rooms() + u", et un mot doit tenir partout ; " +
                u"retirez-les.");
    }
    say(REPEAT, u"doublon", u"doublons",
        cleaning ? u"une fois en capitales sans accents, ces mots en répètent un autre : chacun "
                   u"n'est gardé qu'une fois."
                 : u"gardez chaque mot une fois.");
    if (size_t left = r.Left())
        SayLine(Count(left, u"ligne du rapport n'est pas montrée",
                      u"lignes du rapport ne sont pas montrées") +
                u" : --tout les montre toutes.");
}

// What writing `words` in capitals without accents would make repeats of, said in one line: four
// different words can all become COTE.
void FoldedRepeats(const WordList& words) {
    const size_t count = WordListSize(words);
    auto folded = [&](size_t index) { return Fold(WordListEntry(words, index)); };
    FirstSeen seen(folded, count);
    size_t repeats = 0, example = 0, exampleFirst = 0;
    for (size_t i = 0; i < count; ++i) {
        const std::u16string word = folded(i);
        Rule rule;
        if (word.empty() || !Unwinnable(word, rule).empty()) continue;
        const size_t first = seen.Earlier(word, i + 1);
        if (first == 0 || WordListEntry(words, first - 1) == WordListEntry(words, i)) continue;
        if (repeats++ == 0) {
            example = i;
            exampleFirst = first - 1;
        }
    }
    if (repeats == 0) return;
    SayLine(u"Écrits en capitales sans accents, " +
            Count(repeats, u"mot en répète", u"mots en répètent") + u" un autre (" +
            Shown(WordListEntry(words, exampleFirst)) + u" ligne " + Number(exampleFirst + 1) +
            u" et " + Shown(WordListEntry(words, example)) + u" ligne " + Number(example + 1) +
            u" font " + Shown(folded(example)) + u") : --propre n'en garde qu'un.");
}

struct Options {
    bool everything = false;
    bool cleaning = false;
    std::u16string clean;  // --propre: where the clean list goes
    std::u16string path = u"dico.txt";
};

// Why a list could not be read, as the checker says it.
std::u16string_view FaultText(LoadFault fault) {
    switch (fault) {
        case LoadFault::Absent: return u"le fichier n'existe pas";
        case LoadFault::NotAFile: return u"ce n'est pas un fichier";
        case LoadFault::TooLarge: return u"le fichier est trop grand";
        case LoadFault::OutOfMemory: return u"la mémoire ne suffit pas";
        case LoadFault::BadData: return u"le contenu n'est pas valable";
        default: return u"la lecture a échoué";
    }
}

int CheckWordList(const Options& o) {
    WordList words;
    if (const LoadFault fault = ReadWordListFile(o.path, words); fault != LoadFault::None) {
        SayError(std::u16string(PROGRAM) + u" : impossible de lire " + Shown(o.path) + u" : " +
                 std::u16string(FaultText(fault)));
        return EXIT_UNREADABLE;
    }
    FieldFont font{};
    if (!OpenFieldFont(font)) {
        SayError(std::u16string(PROGRAM) + u" : la police du mot caché est introuvable");
        return EXIT_UNREADABLE;
    }
    Widths widths;
    widths.Measure(font.unitsPerPixel);
    CloseFieldFont();
    SayLine(u"Police : " + font.family + u" (le jeu demande " + MASK_FONT_FACE + u", " +
            Number(MASK_FONT_POINTS) + u" points) ; le champ du mot montre " + Rooms() +
            u" : chaque mot doit tenir dans " + Number(NarrowestRoom()) + u".");

    const size_t count = WordListSize(words);
    Report report;
    report.everything = o.everything;
    // The words judged: each line as it is, or written in capitals without accents.
    auto judged = [&](size_t index, bool* windows1252 = nullptr) {
        std::u16string word = WordListEntry(words, index, windows1252);
        return o.cleaning ? Fold(word) : word;
    };
    FirstSeen seen(judged, count);
    std::string clean;
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        bool windows1252 = false;
        const std::u16string line = WordListEntry(words, i, &windows1252);
        const std::u16string word = o.cleaning ? Fold(line) : line;
        // "ligne 3 : " and, when cleaning, the line as read, which is left out; made only for
        // a line the report names.
        auto at = [&] {
            std::u16string where = u"ligne " + Number(i + 1) + u" : ";
            return o.cleaning ? where + Shown(line) + u" écarté : " : where;
        };
        if (windows1252 && !o.cleaning)
            report.Verdict(CP1252, [&] {
                return at() + u"pas en UTF-8, lue en Windows-1252 : " + Shown(word);
            });
        if (word.empty()) {
            report.Verdict(EMPTY, [&] {
                return at() + u"ligne vide : elle compte comme un mot vide, qui ne peut pas être "
                              u"gagné";
            });
            continue;
        }
        bool fault = false;
        Rule rule = CHARACTER;
        if (std::u16string why = Unwinnable(word, rule); !why.empty()) {
            report.Verdict(rule, [&] {
                return at() + Shown(word) + u" ne peut jamais être gagné : " + why;
            });
            if (o.cleaning) continue;
            fault = true;
        }
        long long width[PLATFORMS];
        widths.Widest(word, width);
        if (std::u16string wide = TooWide(width, report); !wide.empty()) {
            report.Verdict(WIDE, [&] {
                return at() + Shown(word) + u" ne tient pas dans le champ du mot : " + wide;
            });
            if (o.cleaning) continue;
            fault = true;
        }
        if (size_t first = seen.Earlier(word, i + 1); first != 0) {
            report.Verdict(REPEAT, [&] {
                return at() + Shown(word) + u" est déjà ligne " + Number(first);
            });
            continue;
        }
        if (o.cleaning && !fault) {
            ++kept;
            clean.append(word.begin(), word.end());  // A to Z and MASK_CHAR only
            clean += '\n';
        }
    }

    if (count == 0 && !o.cleaning) {
        SayLine(u"Le fichier est vide : le jeu n'aurait aucun mot à tirer.");
        return EXIT_FAULTS;
    }
    Summary(report, o.cleaning);
    if (!o.cleaning && report.count[LOWER] + report.count[ACCENT] > 0) FoldedRepeats(words);
    if (o.cleaning) {
        if (!WriteWholeFile(o.clean, clean)) {
            SayError(std::u16string(PROGRAM) + u" : impossible d'écrire " + Shown(o.clean));
            return EXIT_UNWRITABLE;
        }
        SayLine(Shown(o.clean) + u" : " + Count(kept, u"mot gardé", u"mots gardés") + u", " +
                Count(count - kept, u"ligne écartée", u"lignes écartées") +
                (kept ? u" ; la liste est prête." : u" ; le jeu n'aurait aucun mot à tirer."));
        return kept ? EXIT_READY : EXIT_FAULTS;
    }
    size_t faults = 0;
    for (size_t n : report.count) faults += n;
    if (faults == 0) {
        SayLine(Count(count, u"mot", u"mots") + u", aucun problème : la liste est prête.");
        return EXIT_READY;
    }
    SayLine(Count(count, u"ligne", u"lignes") + u" : la liste n'est pas prête ; " +
            u"gribanol-dico --propre PROPRE.txt écrit les mots qui passent, en capitales sans "
            u"accents, chacun une fois.");
    return EXIT_FAULTS;
}

}  // namespace

int CheckMain(const std::vector<std::u16string>& args) {
    if (args.size() == 1 && (args[0] == u"--help" || args[0] == u"-h")) {
        SayLine(USAGE);
        SayLine(u"Vérifie une liste de mots du jeu : les mots qui ne peuvent pas être gagnés, "
                u"ceux qui ne tiennent pas dans le champ du mot sous Linux, sous Windows ou sur "
                u"la page, les lignes vides, les lignes qui ne sont pas en UTF-8 et les "
                u"doublons ; au-delà de " + Number(SHOWN_PER_RULE) + u" lignes d'une même "
                u"règle, il ne fait que les compter.");
        SayLine(u"  --tout             montre toutes les lignes");
        SayLine(u"  --propre FICHIER   écrit dans FICHIER les mots qui passent, en capitales "
                u"sans accents, chacun une fois, dans l'ordre de la liste");
        SayLine(u"Code de sortie : 0 si la liste est prête (ou écrite), 1 sinon, 2 si le "
                u"fichier ne peut pas être lu, 3 si le rapport ou FICHIER ne peut pas être "
                u"écrit.");
        return EXIT_READY;
    }
    Options o;
    bool named = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::u16string& a = args[i];
        if (a == u"--tout") {
            o.everything = true;
        } else if (a == u"--propre" && i + 1 < args.size() && !o.cleaning) {
            o.cleaning = true;
            o.clean = args[++i];
        } else if ((a.size() > 1 && a[0] == u'-') || named) {
            SayError(USAGE);
            return EXIT_UNREADABLE;
        } else {
            o.path = a;
            named = true;
        }
    }
    return CheckWordList(o);
}
