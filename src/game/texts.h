// texts.h: every French text the game shows or gives a screen reader, in one place.
#pragma once

inline constexpr char16_t TEXT_CAPTION[] = u"TORVANEX - LE GRIBANOL ! v1";
inline constexpr char16_t TEXT_NEW_GAME[] = u"Nouvelle partie";
inline constexpr char16_t TEXT_STOP[] = u"Stop";

inline constexpr char16_t TEXT_WELCOME[] = u"Bienvenue sur le Gribanol X) !";
inline constexpr char16_t TEXT_CHOOSE_LETTER[] = u"Choisissez un lettre";
inline constexpr char16_t TEXT_WON_PREFIX[] = u"BRAVO ! mot : ";
inline constexpr char16_t TEXT_LOST_PREFIX[] = u"PERDU ! mot : ";
inline constexpr char16_t TEXT_EMPTY_DICTIONARY[] = u"Le dictionnaire est vide";

// The drawing area's accessible names: the stage shown, as "Potence : 3 erreurs sur 7".
inline constexpr char16_t TEXT_STAGE_PREFIX[] = u"Potence : ";
inline constexpr char16_t TEXT_STAGE_ONE[] = u" erreur sur ";
inline constexpr char16_t TEXT_STAGE_MANY[] = u" erreurs sur ";
inline constexpr char16_t TEXT_NAME_STATUS[] = u"Message";
inline constexpr char16_t TEXT_NAME_MASK[] = u"Mot à deviner";

inline constexpr char16_t TEXT_ERROR_TITLE[] = u"Erreur";
inline constexpr char16_t TEXT_NO_DICTIONARY[] =
    u"Le Fichier du dictionnaire est manquant, le programme va se terminer";
inline constexpr char16_t TEXT_NO_MEMORY_FOR_WORD[] =
    u"Pas assez de mémoire pour le mot tiré, la partie ne peut pas commencer";
inline constexpr char16_t TEXT_NO_PICTURES[] =
    u"Les images ne peuvent pas être chargées, le programme va se terminer";
