// Keeps a library that has no sources of its own yet buildable.
namespace velquin {
int placeholderSymbol = 0;
}
