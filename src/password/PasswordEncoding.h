/* The stored form of a password: upper-cased, then scrambled in place.
   Nothing ever decodes it; a check encodes the entry and compares. */
#pragma once

#include <windows.h>

/* Part of the stored format: every saver of the collection that reads the
   shared "Password" key scrambles with the same byte. */
extern const BYTE scrambleConstant;

/* 1 when the byte may appear in a stored password line. */
BOOL IsAcceptableByte(BYTE value);

/* XORs the byte with the low 8 bits of value when the result is acceptable;
   1 when it changed the byte. */
WORD TryXorByte(BYTE FAR* byte, WORD value);

void ScramblePassword(LPSTR text);

/* Upper-cases and scrambles the text in its own buffer; the length stays. */
void EncodePassword(LPSTR text);
