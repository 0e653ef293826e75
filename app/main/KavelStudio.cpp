// KavelStudio entry point. The main frame is not built yet: the program says so and exits.
#include <cstdio>

int main()
{
    std::puts("KavelStudio: the program has no window yet.");
    return 0;
}
