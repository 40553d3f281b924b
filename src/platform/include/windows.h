// The platform's programming interface, as a Windows 3.1 program sees it.
//
// This is the only header a program of the platform includes. It declares the
// operations of USER, GDI and KERNEL that our stand-in provides, with the
// 16-bit types of the time: what the 16-bit compiler called `int` is `short`
// here, handles are 16-bit values, far pointers are plain pointers except in
// a 32-bit lParam (see FarPointer below).
#pragma once

#include <cstddef>
#include <cstdint>

#define FAR
#define NEAR
#define PASCAL
#define CALLBACK
#define WINAPI
#define EXPORT

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint16_t UINT;
typedef uint16_t WPARAM;
typedef int16_t BOOL;
typedef int32_t LONG;
typedef uint32_t DWORD;
typedef int32_t LPARAM;
typedef int32_t LRESULT;
typedef uint16_t ATOM;
typedef DWORD COLORREF;
typedef char FAR* LPSTR;
typedef const char FAR* LPCSTR;
typedef void FAR* LPVOID;

#define TRUE 1
#define FALSE 0

// --- Handles -----------------------------------------------------------------
// A handle is a 16-bit value; 0 is no handle. Each kind is its own type so
// that a pen cannot be passed where a window is wanted.
template <typename Kind>
struct HANDLE16 {
    WORD value = 0;
    constexpr HANDLE16() = default;
    constexpr HANDLE16(std::nullptr_t) {}
    constexpr explicit HANDLE16(WORD v) : value(v) {}
    constexpr explicit operator bool() const { return value != 0; }
    friend constexpr bool operator==(HANDLE16 a, HANDLE16 b) { return a.value == b.value; }
    friend constexpr bool operator==(HANDLE16 a, std::nullptr_t) { return a.value == 0; }
};

struct WindowKind;
struct DeviceContextKind;
struct GdiObjectKind;
struct InstanceKind;
struct IconKind;
struct CursorKind;
struct MenuKind;

typedef HANDLE16<WindowKind> HWND;
typedef HANDLE16<DeviceContextKind> HDC;
typedef HANDLE16<InstanceKind> HINSTANCE;
typedef HINSTANCE HMODULE;
typedef HANDLE16<IconKind> HICON;
typedef HANDLE16<CursorKind> HCURSOR;
typedef HANDLE16<MenuKind> HMENU;

// Pens and brushes are GDI objects: they pass to SelectObject and
// DeleteObject as they are, and come back from them by an explicit cast.
typedef HANDLE16<GdiObjectKind> HGDIOBJ;
struct HPEN : HGDIOBJ {
    constexpr HPEN() = default;
    constexpr HPEN(std::nullptr_t) {}
    constexpr explicit HPEN(HGDIOBJ object) : HGDIOBJ(object) {}
};
struct HBRUSH : HGDIOBJ {
    constexpr HBRUSH() = default;
    constexpr HBRUSH(std::nullptr_t) {}
    constexpr explicit HBRUSH(HGDIOBJ object) : HGDIOBJ(object) {}
};
// Our platform makes no bitmaps: CreateCaret takes null for a solid caret.
struct HBITMAP : HGDIOBJ {
    constexpr HBITMAP() = default;
    constexpr HBITMAP(std::nullptr_t) {}
    constexpr explicit HBITMAP(HGDIOBJ object) : HGDIOBJ(object) {}
};

// --- Records -----------------------------------------------------------------
struct POINT {
    short x;
    short y;
};
struct RECT {
    short left;
    short top;
    short right;
    short bottom;
};
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef POINT FAR* LPPOINT;
typedef RECT FAR* LPRECT;
typedef MSG FAR* LPMSG;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};
typedef PAINTSTRUCT FAR* LPPAINTSTRUCT;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    short lbHatch;
};

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LRESULT(CALLBACK* HOOKPROC)(short code, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT, DWORD);

// A procedure address as the platform hands it out: a procedure instance
// from MakeProcInstance, a hook from SetWindowsHook, an entry found with
// GetProcAddress. 0 is null. Calling one passes two 16-bit arguments, which
// is all that an entry looked up by this program (RegisterPenApp) takes.
struct FARPROC {
    DWORD address = 0;
    constexpr FARPROC() = default;
    constexpr FARPROC(std::nullptr_t) {}
    constexpr explicit FARPROC(DWORD a) : address(a) {}
    constexpr explicit operator bool() const { return address != 0; }
    friend constexpr bool operator==(FARPROC a, FARPROC b) { return a.address == b.address; }
    LRESULT operator()(WORD first, WORD second) const;
};

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    short cbClsExtra;
    short cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// --- Small helpers of the time -------------------------------------------------
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16); }
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE(c >> 16); }
constexpr WORD LOWORD(DWORD l) { return WORD(l); }
constexpr WORD HIWORD(DWORD l) { return WORD(l >> 16); }
constexpr LONG MAKELONG(WORD low, WORD high) { return LONG(DWORD(low) | (DWORD(high) << 16)); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return MAKELONG(low, high); }

// A resource named by number travels as a text pointer whose value is the
// number, as on the platform.
inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFF; }

// A 16-bit program's far pointer fits a 32-bit lParam; ours do not, so the
// platform lends a 32-bit selector:offset value for each record it passes
// that way (the hook's MSG record), and this resolves it again.
LPVOID FarPointer(LPARAM lParam);

// --- Messages ------------------------------------------------------------------
enum : UINT {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_ENABLE = 0x000A,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_GETTEXTLENGTH = 0x000E,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_SHOWWINDOW = 0x0018,
    WM_CTLCOLOR = 0x0019,
    WM_ACTIVATEAPP = 0x001C,
    WM_CANCELMODE = 0x001F,
    WM_SETCURSOR = 0x0020,
    WM_MOUSEACTIVATE = 0x0021,
    WM_NEXTDLGCTL = 0x0028,
    WM_SETFONT = 0x0030,
    WM_GETFONT = 0x0031,
    WM_NCCREATE = 0x0081,
    WM_NCDESTROY = 0x0082,
    WM_NCCALCSIZE = 0x0083,
    WM_NCHITTEST = 0x0084,
    WM_NCPAINT = 0x0085,
    WM_NCACTIVATE = 0x0086,
    WM_GETDLGCODE = 0x0087,
    WM_NCMOUSEMOVE = 0x00A0,
    WM_NCLBUTTONDOWN = 0x00A1,
    WM_NCLBUTTONUP = 0x00A2,
    WM_NCLBUTTONDBLCLK = 0x00A3,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_INITMENU = 0x0116,
    WM_INITMENUPOPUP = 0x0117,
    WM_SYSTIMER = 0x0118,
    WM_MENUSELECT = 0x011F,
    WM_ENTERIDLE = 0x0121,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_USER = 0x0400,
};

// Messages to dialogs and their controls (Windows 3.1 numbers).
enum : UINT {
    DM_GETDEFID = WM_USER + 0,
    DM_SETDEFID = WM_USER + 1,
    BM_GETCHECK = WM_USER + 0,
    BM_SETCHECK = WM_USER + 1,
    BM_GETSTATE = WM_USER + 2,
    BM_SETSTATE = WM_USER + 3,
    BM_SETSTYLE = WM_USER + 4,
    STM_SETICON = WM_USER + 0,
    STM_GETICON = WM_USER + 1,
    // An edit field's selection travels as MAKELONG(start, end) in Win16.
    EM_GETSEL = WM_USER + 0,
    EM_SETSEL = WM_USER + 1,
    EM_GETRECT = WM_USER + 2,
    EM_GETMODIFY = WM_USER + 8,
    EM_SETMODIFY = WM_USER + 9,
    EM_LINELENGTH = WM_USER + 17,
    EM_REPLACESEL = WM_USER + 18,
    EM_LIMITTEXT = WM_USER + 21,
    EM_SETPASSWORDCHAR = WM_USER + 28,
    EM_GETPASSWORDCHAR = WM_USER + 34,
};
constexpr WORD DC_HASDEFID = 0x534B;

// A button's state, as BM_GETSTATE answers it.
enum : WORD {
    BST_UNCHECKED = 0x0000,
    BST_CHECKED = 0x0001,
    BST_INDETERMINATE = 0x0002,
    BST_CHECKMASK = 0x0003,
    BST_PUSHED = 0x0004,
    BST_FOCUS = 0x0008,
};

// WM_GETDLGCODE's answers: what a control wants from the dialog keyboard.
enum : WORD {
    DLGC_WANTARROWS = 0x0001,
    DLGC_WANTTAB = 0x0002,
    DLGC_WANTALLKEYS = 0x0004,
    DLGC_WANTMESSAGE = 0x0004,
    DLGC_HASSETSEL = 0x0008,
    DLGC_DEFPUSHBUTTON = 0x0010,
    DLGC_UNDEFPUSHBUTTON = 0x0020,
    DLGC_RADIOBUTTON = 0x0040,
    DLGC_WANTCHARS = 0x0080,
    DLGC_STATIC = 0x0100,
    DLGC_BUTTON = 0x2000,
};

// Notification codes in the high word of WM_COMMAND's lParam.
enum : WORD {
    BN_CLICKED = 0,
    BN_PAINT = 1,
    BN_HILITE = 2,
    BN_UNHILITE = 3,
    BN_DISABLE = 4,
    BN_DOUBLECLICKED = 5,
    EN_SETFOCUS = 0x0100,
    EN_KILLFOCUS = 0x0200,
    EN_CHANGE = 0x0300,
    EN_UPDATE = 0x0400,
    EN_ERRSPACE = 0x0500,
    EN_MAXTEXT = 0x0501,
    EN_HSCROLL = 0x0601,
};

// WM_NCHITTEST's answers.
enum : short {
    HTERROR = -2,
    HTTRANSPARENT = -1,
    HTNOWHERE = 0,
    HTCLIENT = 1,
    HTCAPTION = 2,
    HTSYSMENU = 3,
    HTBORDER = 18,
};

// WM_ACTIVATE's wParam.
enum : WORD { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };

// System commands (WM_SYSCOMMAND's wParam).
enum : WORD {
    SC_SIZE = 0xF000,
    SC_MOVE = 0xF010,
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_NEXTWINDOW = 0xF040,
    SC_PREVWINDOW = 0xF050,
    SC_CLOSE = 0xF060,
    SC_MOUSEMENU = 0xF090,
    SC_KEYMENU = 0xF100,
    SC_RESTORE = 0xF120,
    SC_TASKLIST = 0xF130,
    SC_SCREENSAVE = 0xF140,
    SC_HOTKEY = 0xF150,
};

// Virtual keys.
enum : WORD {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_SELECT = 0x29,
    VK_SNAPSHOT = 0x2C,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F2,
    VK_F3,
    VK_F4,
    VK_F5,
    VK_F6,
    VK_F7,
    VK_F8,
    VK_F9,
    VK_F10,
    VK_F11,
    VK_F12,
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
};
enum : WORD {
    VK_CLEAR = 0x0C,
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
};

// The key and button flags in a mouse message's wParam.
enum : WORD {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

// --- Window classes and styles -----------------------------------------------------
enum : UINT {
    CS_VREDRAW = 0x0001,
    CS_HREDRAW = 0x0002,
    CS_DBLCLKS = 0x0008,
    CS_SAVEBITS = 0x0800,
};

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                      WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// Dialog styles.
constexpr DWORD DS_ABSALIGN = 0x0001;
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_LOCALEDIT = 0x0020;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_NOIDLEMSG = 0x0100;

// Control styles, in the low word of a control's style.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_USERBUTTON = 0x0008;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr DWORD BS_LEFTTEXT = 0x0020;
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_BLACKRECT = 0x0004;
constexpr DWORD SS_GRAYRECT = 0x0005;
constexpr DWORD SS_WHITERECT = 0x0006;
constexpr DWORD SS_BLACKFRAME = 0x0007;
constexpr DWORD SS_GRAYFRAME = 0x0008;
constexpr DWORD SS_WHITEFRAME = 0x0009;
constexpr DWORD SS_SIMPLE = 0x000B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
constexpr DWORD SS_NOPREFIX = 0x0080;

// GetWindowWord and GetWindowLong indices.
constexpr short GWL_WNDPROC = -4;
constexpr short GWW_HINSTANCE = -6;
constexpr short GWW_HWNDPARENT = -8;
constexpr short GWW_ID = -12;
constexpr short GWL_STYLE = -16;

// ShowWindow commands.
enum : short {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_NORMAL = 1,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_SHOWNA = 8,
};

// System metrics.
enum : short {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CXVSCROLL = 2,
    SM_CYHSCROLL = 3,
    SM_CYCAPTION = 4,
    SM_CXBORDER = 5,
    SM_CYBORDER = 6,
    SM_CXDLGFRAME = 7,
    SM_CYDLGFRAME = 8,
    SM_CXICON = 11,
    SM_CYICON = 12,
    SM_CXCURSOR = 13,
    SM_CYCURSOR = 14,
    SM_CYMENU = 15,
    SM_CXFULLSCREEN = 16,
    SM_CYFULLSCREEN = 17,
    SM_MOUSEPRESENT = 19,
    SM_CXSIZE = 30,
    SM_CYSIZE = 31,
    SM_CXFRAME = 32,
    SM_CYFRAME = 33,
    SM_CXDOUBLECLK = 36,
    SM_CYDOUBLECLK = 37,
    SM_PENWINDOWS = 41,
};

// The system colours, for GetSysColor.
enum : short {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
};

// Hooks.
constexpr short WH_MSGFILTER = -1;
enum : short { MSGF_DIALOGBOX = 0, MSGF_MESSAGEBOX = 1, MSGF_MENU = 2 };

// Menus.
enum : UINT {
    MF_BYCOMMAND = 0x0000,
    MF_ENABLED = 0x0000,
    MF_STRING = 0x0000,
    MF_UNCHECKED = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010,
    MF_BYPOSITION = 0x0400,
    MF_SEPARATOR = 0x0800,
};

// Message boxes and dialog results.
enum : UINT {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_ABORTRETRYIGNORE = 0x0002,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_RETRYCANCEL = 0x0005,
    MB_TYPEMASK = 0x000F,
    MB_ICONHAND = 0x0010,
    MB_ICONSTOP = MB_ICONHAND,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONASTERISK = 0x0040,
    MB_ICONINFORMATION = MB_ICONASTERISK,
    MB_ICONMASK = 0x00F0,
    MB_DEFBUTTON1 = 0x0000,
    MB_DEFBUTTON2 = 0x0100,
    MB_DEFBUTTON3 = 0x0200,
    MB_DEFMASK = 0x0F00,
    MB_APPLMODAL = 0x0000,
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
};
enum : short { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// WinHelp commands.
enum : UINT { HELP_CONTEXT = 0x0001, HELP_QUIT = 0x0002 };

// System icons for LoadIcon with no instance.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

// The pen extension's registration entry.
constexpr WORD RPA_DEFAULT = 1;

// --- GDI constants -------------------------------------------------------------
enum : short {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    HOLLOW_BRUSH = NULL_BRUSH,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
};
enum : short { PS_SOLID = 0, PS_NULL = 5 };
enum : UINT { BS_SOLID = 0, BS_HOLLOW = 1, BS_NULL = 1 };
enum : short { HS_CROSS = 4 };
enum : short { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3 };

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
constexpr DWORD DSTINVERT = 0x00550009;

// --- The program's entry ----------------------------------------------------------
// The platform starts a program by calling its entry once; the result is the
// process's exit status.
typedef WORD(PASCAL* PROGRAMENTRY)(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                                   short showCommand);

// --- USER: windows ------------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS FAR* windowClass);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, short x, short y, short width,
                    short height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID createParam);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
void GetClientRect(HWND window, LPRECT rect);
void GetWindowRect(HWND window, LPRECT rect);
BOOL MoveWindow(HWND window, short x, short y, short width, short height, BOOL repaint);
BOOL ShowWindow(HWND window, short showCommand);
void UpdateWindow(HWND window);
void InvalidateRect(HWND window, const RECT FAR* rect, BOOL erase);
void SetWindowText(HWND window, LPCSTR text);
short GetWindowText(HWND window, LPSTR buffer, short size);
WORD GetWindowWord(HWND window, short index);
LONG GetWindowLong(HWND window, short index);
HWND GetParent(HWND window);
HWND SetFocus(HWND window);
HWND GetFocus(void);
HWND GetActiveWindow(void);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL IsWindowVisible(HWND window);
short GetSystemMetrics(short index);
DWORD GetSysColor(short index);
HWND SetCapture(HWND window);
void ReleaseCapture(void);
HWND GetCapture(void);
void MessageBeep(UINT type);

// --- USER: painting -------------------------------------------------------------------
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
void EndPaint(HWND window, const PAINTSTRUCT FAR* paint);

// --- USER: the caret -----------------------------------------------------------------------
void CreateCaret(HWND window, HBITMAP bitmap, short width, short height);
void DestroyCaret(void);
void SetCaretPos(short x, short y);
void HideCaret(HWND window);
void ShowCaret(HWND window);
UINT GetCaretBlinkTime(void);

// --- USER: messages and timers -------------------------------------------------------
BOOL GetMessage(LPMSG message, HWND window, UINT first, UINT last);
BOOL TranslateMessage(const MSG FAR* message);
LONG DispatchMessage(const MSG FAR* message);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(short exitCode);
UINT RegisterWindowMessage(LPCSTR name);
UINT SetTimer(HWND window, UINT id, UINT interval, TIMERPROC timerProc);
BOOL KillTimer(HWND window, UINT id);

// --- USER: pointer -------------------------------------------------------------------------
void GetCursorPos(LPPOINT point);
void SetCursorPos(short x, short y);
HCURSOR SetCursor(HCURSOR cursor);
short ShowCursor(BOOL show);

// --- USER: hooks ---------------------------------------------------------------------------
FARPROC SetWindowsHook(short hookId, FARPROC hook);
BOOL UnhookWindowsHook(short hookId, FARPROC hook);
LRESULT DefHookProc(short code, WPARAM wParam, LPARAM lParam, FARPROC FAR* nextHook);

// --- USER: dialogs, controls, message boxes, help ----------------------------------------
short DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc);
short DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc, LPARAM initParam);
void EndDialog(HWND dialog, short result);
HWND GetDlgItem(HWND dialog, short id);
void SetDlgItemText(HWND dialog, short id, LPCSTR text);
short GetDlgItemText(HWND dialog, short id, LPSTR buffer, short size);
void SetDlgItemInt(HWND dialog, short id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, short id, BOOL FAR* translated, BOOL isSigned);
void CheckDlgButton(HWND dialog, short id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, short id);
LRESULT SendDlgItemMessage(HWND dialog, short id, UINT message, WPARAM wParam, LPARAM lParam);
short GetDlgCtrlID(HWND control);
BOOL IsDialogMessage(HWND dialog, LPMSG message);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
short MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data);

// --- USER: resources and text ----------------------------------------------------------------
short LoadString(HINSTANCE instance, UINT id, LPSTR buffer, short size);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
LPSTR AnsiUpper(LPSTR text);
short lstrcmpi(LPCSTR first, LPCSTR second);
short lstrlen(LPCSTR text);
short wsprintf(LPSTR buffer, LPCSTR format, ...);

// --- GDI -----------------------------------------------------------------------------------------
HDC GetDC(HWND window);
short ReleaseDC(HWND window, HDC dc);
short FillRect(HDC dc, const RECT FAR* rect, HBRUSH brush);
HGDIOBJ GetStockObject(short index);
HPEN CreatePen(short style, short width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH FAR* brush);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
BOOL Rectangle(HDC dc, short left, short top, short right, short bottom);
BOOL Polyline(HDC dc, const POINT FAR* points, short count);
BOOL BitBlt(HDC dc, short x, short y, short width, short height, HDC source, short sourceX, short sourceY, DWORD rop);
BOOL StretchBlt(HDC dc, short x, short y, short width, short height, HDC source, short sourceX, short sourceY,
                short sourceWidth, short sourceHeight, DWORD rop);
short SetStretchBltMode(HDC dc, short mode);
short GetStretchBltMode(HDC dc);
COLORREF GetPixel(HDC dc, short x, short y);
COLORREF SetPixel(HDC dc, short x, short y, COLORREF color);

// --- KERNEL ----------------------------------------------------------------------------------------
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, short defaultValue, LPCSTR fileName);
short GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, short size,
                              LPCSTR fileName);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// DOS's extended error (Get Extended Error, which a program of the platform
// asked for through DOS3Call after a failed file operation), as a call: why
// the last WritePrivateProfileString that failed did so, 0 while none has.
// A write that succeeds leaves it as it is.
WORD GetExtendedError(void);
enum : WORD {
    ERROR_ACCESS_DENIED = 5,       // the file or its folder may not be written
    ERROR_INVALID_DATA = 13,       // the value cannot be stored
    ERROR_WRITE_PROTECT = 19,      // the disk is write-protected
    ERROR_WRITE_FAULT = 29,        // any other failure
    ERROR_SHARING_VIOLATION = 32,  // another program uses the file
    ERROR_HANDLE_DISK_FULL = 39,   // the disk is full
};

FARPROC MakeProcInstance(DLGPROC procedure, HINSTANCE instance);
FARPROC MakeProcInstance(HOOKPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

// The C run-time's time(): whole seconds since 31 December 1899, local time
// by the TZ setting, as the platform's compiler library counted them.
LONG CalendarTime(void);

// --- The resource compiler and the module definition ---------------------------------------------
// What a 16-bit program's .RC and .DEF files declared, as data the program
// hands to the platform at its task start.
struct STRINGRESOURCE {
    UINT id;
    LPCSTR text;  // code page 1252
};

// A 32 x 32 icon in the platform's 16 colours: one palette index (0 to 15)
// a pixel, rows from the top; the value 16 or more is transparent.
struct ICONRESOURCE {
    UINT id;
    BYTE pixels[32][32];
};

struct DIALOGITEMTEMPLATE {
    short id;
    LPCSTR className;  // "static", "edit", "button"
    LPCSTR text;
    DWORD style;
    short x, y, cx, cy;  // dialog units
};

struct DIALOGTEMPLATE {
    UINT id;
    DWORD style;
    short x, y, cx, cy;  // dialog units
    LPCSTR caption;
    LPCSTR fontName;
    short pointSize;
    const DIALOGITEMTEMPLATE* items;
    short itemCount;
};

struct EXPORTENTRY {
    LPCSTR name;
    void (*address)();  // the procedure, cast to a plain function pointer
};

struct MODULEDEFINITION {
    LPCSTR moduleName;
    LPCSTR description;
    UINT expectedVersion;  // 0x030A for 3.10
    UINT heapSize;
    UINT stackSize;
    const EXPORTENTRY* exports;
    short exportCount;
    const STRINGRESOURCE* strings;
    short stringCount;
    const ICONRESOURCE* icons;
    short iconCount;
    const DIALOGTEMPLATE* dialogs;
    short dialogCount;
};

// The 16 colours of the platform's standard palette, index 0 to 15.
extern const COLORREF SYSTEM_PALETTE16[16];
