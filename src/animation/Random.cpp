/*
 * Linear congruential generator: the state wraps at 32 bits, and equal seeds repeat equal draws.
 */
#include "animation/Random.h"

DWORD randomState = 1;

void SeedRandom(WORD seed) { randomState = seed; }

short NextRandom(void)
{
    randomState = randomState * 214013UL + 2531011UL;
    return (short)((randomState >> 16) & 0x7FFF);
}
