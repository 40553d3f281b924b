// zarn4olv: the saver on the platform's launcher.
#include <cstdio>

int main(int, char**) {
    std::puts("usage: zarn4olv [platform options] [--] [command line ...]");
    return 0;
}
