/* The polygon trail: five vertices bouncing off the screen edges, the last
   copies of their outline kept on screen, the line colour drifting. */
#pragma once

#include <windows.h>

#define POLYGON_VERTICES 5
#define TRAIL_SLOTS 33 /* trail lengths 0 to 32 */

struct PolygonTrailRecord {
    POINT vertexHistory[POLYGON_VERTICES][TRAIL_SLOTS];
    short velocityX[POLYGON_VERTICES];
    short velocityY[POLYGON_VERTICES];
    short ringIndex;
    short drawnCount;
    short trailLength;
    short lineColor[3]; /* red, green, blue */
};

extern PolygonTrailRecord PolygonTrail;
/* The record as the program starts. */
extern const PolygonTrailRecord PolygonTrailAtStart;

/* Needs the settings loaded; seeds the random generator. */
void PolygonStart(void);
void PolygonStep(HWND window);
short SlotBefore(short slot, short steps);
