/* The program's one random generator: velocities and colour of the polygon,
   the choice of the intro and the intro effects all draw from it. */
#pragma once

#include <windows.h>

extern DWORD randomState;

/* The low 16 bits of the state become the seed, the high 16 bits 0. */
void SeedRandom(WORD seed);

/* The next number, 0 to 32767. */
short NextRandom(void);
