/* For tests that run the program more than once in one process: every
   program-wide record back to the value it has when the program starts. */
#pragma once

void ResetProgramData(void);
