#include "animation/Intro.h"
#include "animation/IntroCommon.h"

/* MERGECOPY takes the brush of dc: the fresh DC's own, since no effect
   leaves one of its own selected. */
static const DWORD blockOperations[4] = {SRCCOPY, SRCAND, SRCINVERT, MERGECOPY};

/* 127 random square blocks of the screen copied over random places, with
   the operation's raster code. An empty area ends at once. */
void IntroBlocks(short operation, const RECT FAR* clientRect, HDC dc)
{
    short width = Sub16(clientRect->right, clientRect->left);
    short height = Sub16(clientRect->bottom, clientRect->top);
    short size, sourceX, sourceY, destX, destY;

    /* Counted before the blit: 127 blits, and the 128th call ends. */
    IntroState.introStep = Add16(IntroState.introStep, 1);
    if (IntroState.introStep >= 128 || SmallerSide(clientRect) <= 0) {
        IntroState.introActive = 0;
        return;
    }

    size = RandomSquareSide(SmallerSide(clientRect));
    sourceX = RandomPlace(clientRect->left, width, size);
    sourceY = RandomPlace(clientRect->top, height, size);
    destX = RandomPlace(clientRect->left, width, size);
    destY = RandomPlace(clientRect->top, height, size);
    /* Source and destination are the same DC and may overlap. */
    BitBlt(dc, destX, destY, size, size, dc, sourceX, sourceY, blockOperations[operation]);
}
