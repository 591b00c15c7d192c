// check.cpp: gribanol-dico's verdicts on each line of a word list, and its summary.
#include "check/check.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "game/controls.h"
#include "game/rules.h"
#include "resources/word_list.h"

namespace {

constexpr char16_t PROGRAM[] = u"gribanol-dico";
constexpr char16_t USAGE[] = u"usage : gribanol-dico [FICHIER]   (par défaut dico.txt)";
// A word longer than this is shown cut, with its length.
constexpr size_t SHOWN_UNITS = 60;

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

// Why no game on `word` can be won, or an empty text when one can. A game is won when a guessed
// letter completes the word, so the word needs at least one letter, and every other character
// must be MASK_CHAR, which shows as itself from the start.
std::u16string Unwinnable(std::u16string_view word) {
    bool letter = false;
    for (size_t i = 0; i < word.size(); ++i) {
        const char16_t c = word[i];
        if (Letter(c)) {
            letter = true;
        } else if (c != MASK_CHAR) {
            if (c == 0xFEFF && i == 0)
                return u"il commence par la marque d'ordre des octets (BOM) ; enregistrez le "
                       u"fichier en UTF-8 sans BOM";
            if (c == u' ') return u"il contient une espace";
            if (c >= u'a' && c <= u'z')
                return u"\"" + std::u16string(1, c) + u"\" est une minuscule ; seules les "
                       u"capitales A à Z se devinent";
            if (Invisible(c)) return u"il contient le caractère invisible " + CodePoint(c);
            std::u16string shown(1, c);
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < word.size()) shown += word[i + 1];
            return u"\"" + shown + u"\" n'est ni une lettre de A à Z ni \"-\"";
        }
    }
    if (!letter) return u"il n'a aucune lettre à deviner";
    return std::u16string();
}

// What the field can show of a word: its letters A to Z revealed or as MASK_CHAR, every other
// character as MASK_CHAR for good. Widths are measured once per character and pair of them.
struct Widths {
    static constexpr int SYMBOLS = 27;  // A to Z, then MASK_CHAR
    long long advance[SYMBOLS];
    long long kerning[SYMBOLS][SYMBOLS];  // what a pair adds to its two advances
    long long unitsPerPixel;

    static int Symbol(char16_t c) { return Letter(c) ? c - u'A' : SYMBOLS - 1; }
    static char16_t Char(int s) { return s == SYMBOLS - 1 ? MASK_CHAR : static_cast<char16_t>(u'A' + s); }

    void Measure(long long units) {
        unitsPerPixel = units;
        for (int a = 0; a < SYMBOLS; ++a) advance[a] = FieldTextWidth(std::u16string(1, Char(a)));
        for (int a = 0; a < SYMBOLS; ++a)
            for (int b = 0; b < SYMBOLS; ++b)
                kerning[a][b] = FieldTextWidth(std::u16string{Char(a), Char(b)}) - advance[a] -
                                advance[b];
    }

    long long Pixels(long long units) const { return (units + unitsPerPixel - 1) / unitsPerPixel; }

    // The widest the field shows `word` in any state of a game, in whole pixels: each position
    // as the wider of its letter and MASK_CHAR, each rounded up, and no less than the all-hidden
    // row or the row with every letter revealed, laid out with their kerning.
    long long Widest(std::u16string_view word) const {
        const int mask = SYMBOLS - 1;
        long long positions = 0, revealed = 0, hidden = 0;
        for (size_t i = 0; i < word.size(); ++i) {
            const int s = Symbol(word[i]);
            positions += Pixels(std::max(advance[s], advance[mask]));
            revealed += advance[s];
            hidden += advance[mask];
            if (i > 0) {
                revealed += kerning[Symbol(word[i - 1])][s];
                hidden += kerning[mask][mask];
            }
        }
        return std::max({positions, Pixels(revealed), Pixels(hidden)});
    }
};

// Where each word was first seen: an open-addressed table of (hash, line + 1), 0 for free.
class FirstSeen {
public:
    FirstSeen(const WordList& words, size_t count)
        : words_(words), slots_(count + count / 3 + 1, Slot{0, 0}) {}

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
            if (s.hash == hash && WordListEntry(words_, s.line - 1) == word) return s.line;
        }
    }

private:
    struct Slot {
        uint64_t hash;
        uint64_t line;
    };
    const WordList& words_;
    std::vector<Slot> slots_;
};

// "1 mot" or "2 mots".
std::u16string Count(size_t n, std::u16string_view one, std::u16string_view many) {
    return Number(n) + u" " + std::u16string(n < 2 ? one : many);
}

int CheckWordList(const std::u16string& path) {
    WordList words;
    if (!LoadWordListFile(path, words)) {
        SayError(std::u16string(PROGRAM) + u" : impossible de lire " + Shown(path));
        return 2;
    }
    FieldFont font{};
    if (!OpenFieldFont(font)) {
        SayError(std::u16string(PROGRAM) + u" : la police du mot caché est introuvable");
        return 2;
    }
    Widths widths;
    widths.Measure(font.unitsPerPixel);
    CloseFieldFont();
    SayLine(u"Police : " + font.family + u" (le jeu demande " + MASK_FONT_FACE + u", " +
            Number(MASK_FONT_POINTS) + u" points) ; le champ du mot montre " + Number(font.room) +
            u" pixels.");

    const size_t count = WordListSize(words);
    size_t unreadable = 0, empty = 0, unwinnable = 0, wide = 0, repeated = 0;
    FirstSeen seen(words, count);
    for (size_t i = 0; i < count; ++i) {
        bool windows1252 = false;
        const std::u16string word = WordListEntry(words, i, &windows1252);
        const std::u16string at = u"ligne " + Number(i + 1) + u" : ";
        if (windows1252) {
            ++unreadable;
            SayLine(at + u"pas en UTF-8, lue en Windows-1252 : " + Shown(word));
        }
        if (word.empty()) {
            ++empty;
            SayLine(at + u"ligne vide : elle compte comme un mot vide, qui ne peut pas être gagné");
            continue;
        }
        if (std::u16string why = Unwinnable(word); !why.empty()) {
            ++unwinnable;
            SayLine(at + Shown(word) + u" ne peut jamais être gagné : " + why);
        }
        if (long long width = widths.Widest(word); width > font.room) {
            ++wide;
            SayLine(at + Shown(word) + u" ne tient pas dans le champ du mot : " + Number(width) +
                    u" pixels pour " + Number(font.room));
        }
        if (size_t first = seen.Earlier(word, i + 1); first != 0) {
            ++repeated;
            SayLine(at + Shown(word) + u" est déjà ligne " + Number(first));
        }
    }

    if (count == 0) {
        SayLine(u"Le fichier est vide : le jeu n'aurait aucun mot à tirer.");
        return 1;
    }
    std::u16string faults;
    auto add = [&](size_t n, std::u16string_view one, std::u16string_view many) {
        if (n == 0) return;
        faults += (faults.empty() ? u"" : u", ") + Count(n, one, many);
    };
    add(unwinnable, u"mot impossible à gagner", u"mots impossibles à gagner");
    add(wide, u"mot trop large", u"mots trop larges");
    add(empty, u"ligne vide", u"lignes vides");
    add(unreadable, u"ligne lue en Windows-1252", u"lignes lues en Windows-1252");
    add(repeated, u"doublon", u"doublons");
    if (faults.empty()) {
        SayLine(Count(count, u"mot", u"mots") + u", aucun problème : la liste est prête.");
        return 0;
    }
    SayLine(Count(count, u"ligne", u"lignes") + u" : " + faults + u".");
    return 1;
}

}  // namespace

int CheckMain(const std::vector<std::u16string>& args) {
    if (args.size() == 1 && (args[0] == u"--help" || args[0] == u"-h")) {
        SayLine(USAGE);
        SayLine(u"Vérifie une liste de mots du jeu : les mots qui ne peuvent pas être gagnés, "
                u"ceux qui ne tiennent pas dans le champ du mot, les lignes vides, les lignes "
                u"qui ne sont pas en UTF-8 et les doublons. Code de sortie : 0 si la liste est "
                u"prête, 1 sinon, 2 si le fichier ne peut pas être lu.");
        return 0;
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].size() > 1 && args[0][0] == u'-')) {
        SayError(USAGE);
        return 2;
    }
    return CheckWordList(args.empty() ? std::u16string(u"dico.txt") : args[0]);
}
