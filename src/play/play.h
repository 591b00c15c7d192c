// play.h: the event loop and the rules of a game.
#pragma once

// Waits for events and handles each until the close request arrives.
void RunEventLoop();
// Acts on one control event by the control's number.
void HandleControlEvent(int control);
// Ends a won, lost or stopped game: buttons back to their idle state, statusText shown.
void ResetGame();
