#include "animation/Polygon.h"

#include "animation/Random.h"
#include "host/Int16.h"
#include "settings/SettingsStore.h"

const PolygonTrailRecord PolygonTrailAtStart = {{}, {}, {}, 0, 0, 0, {64, 128, 192}};
PolygonTrailRecord PolygonTrail = PolygonTrailAtStart;

short SlotBefore(short slot, short steps)
{
    short before = Sub16(slot, steps);
    if (before < 0) before = Add16(before, Add16(PolygonTrail.trailLength, 1));
    return before;
}

/* A draw reduced to 0 .. n - 1; draws are never negative. */
static short Draw(short n) { return Mod16(NextRandom(), n); }

void PolygonStart(void)
{
    short v, xVelocity, yVelocity, quotient;

    for (v = 0; v < POLYGON_VERTICES; v++) {
        PolygonTrail.vertexHistory[v][PolygonTrail.ringIndex].x = SaverSettings.xPosition;
        PolygonTrail.vertexHistory[v][PolygonTrail.ringIndex].y = SaverSettings.yPosition;
    }
    xVelocity = SaverSettings.xVelocity;
    yVelocity = SaverSettings.yVelocity;
    for (v = 0; v < 3; v++) {
        PolygonTrail.velocityX[v] = xVelocity;
        PolygonTrail.velocityY[v] = yVelocity;
    }

    /* usedLines is read without a range test; the rings hold 0 to 32. */
    PolygonTrail.trailLength = SaverSettings.usedLines;
    if (PolygonTrail.trailLength < 0) PolygonTrail.trailLength = 0;
    if (PolygonTrail.trailLength > TRAIL_SLOTS - 1) PolygonTrail.trailLength = TRAIL_SLOTS - 1;

    SeedRandom((WORD)CalendarTime());

    /* Ten draws, one statement each, so that their order is fixed. */
    PolygonTrail.velocityX[1] = Mul16(xVelocity, Add16(Draw(2), 1));
    PolygonTrail.velocityY[1] = Mul16(yVelocity, Add16(Draw(4), 2));
    PolygonTrail.velocityX[2] = Mul16(xVelocity, Add16(Draw(6), 3));
    PolygonTrail.velocityY[2] = Mul16(yVelocity, Add16(Draw(8), 4));
    quotient = Mul16(Add16(Draw(2), 4), xVelocity);
    quotient = Div16(quotient, Add16(Draw(3), 1));
    PolygonTrail.velocityX[3] = quotient;
    PolygonTrail.velocityX[4] = quotient;
    quotient = Mul16(Add16(Draw(3), 5), yVelocity);
    quotient = Div16(quotient, Add16(Draw(4), 1));
    PolygonTrail.velocityY[3] = quotient;
    PolygonTrail.velocityY[4] = quotient;
    PolygonTrail.velocityX[4] = Mul16(PolygonTrail.velocityX[4], Add16(Draw(3), 2));
    PolygonTrail.velocityY[4] = Mul16(PolygonTrail.velocityY[4], Add16(Draw(4), 3));
}

/* Moves vertex v from slot previous into slot ringIndex. The bounce looks at
   the point before the clamp; a flipped velocity acts from the next step on,
   and only one pointing outward flips, so a vertex on an edge cannot jitter. */
static void MoveVertex(short v, short previous, const RECT* client)
{
    POINT* point = &PolygonTrail.vertexHistory[v][PolygonTrail.ringIndex];
    short x = Add16(PolygonTrail.vertexHistory[v][previous].x, PolygonTrail.velocityX[v]);
    short y = Add16(PolygonTrail.vertexHistory[v][previous].y, PolygonTrail.velocityY[v]);

    if ((y >= client->bottom && PolygonTrail.velocityY[v] > 0) || (y <= client->top && PolygonTrail.velocityY[v] < 0))
        PolygonTrail.velocityY[v] = Neg16(PolygonTrail.velocityY[v]);
    if ((x >= client->right && PolygonTrail.velocityX[v] > 0) || (x <= client->left && PolygonTrail.velocityX[v] < 0))
        PolygonTrail.velocityX[v] = Neg16(PolygonTrail.velocityX[v]);

    if (x < client->left) x = client->left;
    if (x >= client->right) x = Sub16(client->right, 1);
    if (y < client->top) y = client->top;
    if (y >= client->bottom) y = Sub16(client->bottom, 1);
    point->x = x;
    point->y = y;
}

/* Three draws, also for red, where the third cannot change the result. */
static void DriftColor(void)
{
    short component = Draw(3);
    short amount = NextRandom();
    short modulus = NextRandom();

    modulus = Add16(Mod16(modulus, Add16(component, 1)), 5);
    PolygonTrail.lineColor[component] = Mod16(Add16(PolygonTrail.lineColor[component], Mod16(amount, modulus)), 256);
}

/* The closed outline of one slot: the five vertices and the first again. */
static void OutlineOf(short slot, POINT outline[POLYGON_VERTICES + 1])
{
    short v;

    for (v = 0; v < POLYGON_VERTICES; v++) outline[v] = PolygonTrail.vertexHistory[v][slot];
    outline[POLYGON_VERTICES] = PolygonTrail.vertexHistory[0][slot];
}

void PolygonStep(HWND window)
{
    RECT client;
    POINT outline[POLYGON_VERTICES + 1];
    short previous, v;
    HDC dc;
    HPEN colorPen, blackPen;
    HGDIOBJ oldPen;

    GetClientRect(window, &client);
    PolygonTrail.drawnCount = Add16(PolygonTrail.drawnCount, 1);
    PolygonTrail.ringIndex = Add16(PolygonTrail.ringIndex, 1);
    if (PolygonTrail.ringIndex > PolygonTrail.trailLength) PolygonTrail.ringIndex = 0;
    previous = SlotBefore(PolygonTrail.ringIndex, 1);
    for (v = 0; v < POLYGON_VERTICES; v++) MoveVertex(v, previous, &client);
    DriftColor();

    dc = GetDC(window);
    colorPen = CreatePen(PS_SOLID, 1,
                         RGB((BYTE)PolygonTrail.lineColor[0], (BYTE)PolygonTrail.lineColor[1],
                             (BYTE)PolygonTrail.lineColor[2]));
    blackPen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    oldPen = SelectObject(dc, colorPen);
    OutlineOf(PolygonTrail.ringIndex, outline);
    Polyline(dc, outline, POLYGON_VERTICES + 1);
    if (PolygonTrail.drawnCount >= PolygonTrail.trailLength) {
        /* The oldest copy goes in black over every pixel of its path: the trail
           is never repainted, only its tail erased. */
        SelectObject(dc, blackPen);
        OutlineOf(SlotBefore(PolygonTrail.ringIndex, PolygonTrail.trailLength), outline);
        Polyline(dc, outline, POLYGON_VERTICES + 1);
        PolygonTrail.drawnCount = PolygonTrail.trailLength;
    }
    /* Our pens must be out of the DC before they can be deleted. */
    SelectObject(dc, oldPen);
    DeleteObject(colorPen);
    DeleteObject(blackPen);
    ReleaseDC(window, dc);
}
