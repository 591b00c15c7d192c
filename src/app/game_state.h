// game_state.h: the one program-wide GameState, and the game's fixed numbers and texts.
#pragma once

#include <cstdint>
#include <string>

#include "resources/stage_images.h"
#include "resources/word_list.h"

struct GameState {
    std::u16string resourceDir;  // working directory at start-up, ending in a path separator
    WordList words;
    StageImages stages;
    std::u16string statusText;   // what ResetGame puts on the status line
    std::u16string targetWord;   // the word of the game in progress; empty outside a game
    std::u16string maskedWord;   // the word as shown, MASK_CHAR where not yet revealed
    int8_t wrongGuesses;         // 0 to 7
    int8_t gameOver;             // 1 while no game is in progress
};

extern GameState gGame;

// Puts gGame in its start-up state: everything zero, resourceDir the working directory (ending
// in its separator), no words, no pictures, no game in progress (gameOver 1), the welcome text
// as statusText.
void ResetGameState();

// The loaders on gGame: the dictionary from resourceDir into words, the seven pictures from
// resourceDir into stages (each non-zero on success), and a word drawn from words.
int LoadWordList();
int LoadStageImages();
std::u16string DrawRandomWord();

inline constexpr char16_t MASK_CHAR = u'-';
inline constexpr int MAX_WRONG_GUESSES = STAGE_COUNT;  // the seventh wrong guess loses

inline constexpr char16_t TEXT_WELCOME[] = u"Bienvenue sur le Gribanol X) !";
inline constexpr char16_t TEXT_CHOOSE_LETTER[] = u"Choisissez un lettre";
inline constexpr char16_t TEXT_WON_PREFIX[] = u"BRAVO ! mot : ";
inline constexpr char16_t TEXT_LOST_PREFIX[] = u"PERDU ! mot : ";
// The drawing area's accessible names: the stage shown, as "Potence : 3 erreurs sur 7".
inline constexpr char16_t TEXT_STAGE_PREFIX[] = u"Potence : ";
inline constexpr char16_t TEXT_STAGE_ONE[] = u" erreur sur ";
inline constexpr char16_t TEXT_STAGE_MANY[] = u" erreurs sur ";
inline constexpr char16_t TEXT_NAME_STATUS[] = u"Message";
inline constexpr char16_t TEXT_NAME_MASK[] = u"Mot à deviner";
inline constexpr char16_t TEXT_EMPTY_DICTIONARY[] = u"Le dictionnaire est vide";
inline constexpr char16_t TEXT_ERROR_TITLE[] = u"Erreur";
inline constexpr char16_t TEXT_NO_DICTIONARY[] =
    u"Le Fichier du dictionnaire est manquant, le programme va se terminer";
inline constexpr char16_t TEXT_NO_PICTURES[] =
    u"Les images ne peuvent pas être chargées, le programme va se terminer";
