/* The F1 key in the program's dialogs, turned into the registered help message. */
#pragma once

#include <windows.h>

LRESULT FAR PASCAL HELPMESSAGEFILTERHOOKFUNCTION(short code, WPARAM wParam, LPARAM lParam);
