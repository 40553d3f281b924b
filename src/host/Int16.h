/* Arithmetic on 16-bit signed integers, as the 16-bit compiler did it:
   sums, differences and products keep their low 16 bits, division truncates
   toward zero, a remainder has the sign of the dividend. Comparisons are
   made on the stored 16-bit value. Every computation of the saver that the
   16-bit machine would have wrapped goes through these. */
#pragma once

#include <windows.h>

inline short Wrap16(long value) { return (short)(WORD)(DWORD)value; }
inline short Add16(short a, short b) { return Wrap16((long)a + b); }
inline short Sub16(short a, short b) { return Wrap16((long)a - b); }
inline short Mul16(short a, short b) { return Wrap16((long)a * b); }
inline short Neg16(short a) { return Wrap16(-(long)a); }
/* The divisor is never 0 where the saver divides; -32768 / -1 wraps to -32768. */
inline short Div16(short a, short b) { return Wrap16((long)a / b); }
inline short Mod16(short a, short b) { return Wrap16((long)a % b); }
