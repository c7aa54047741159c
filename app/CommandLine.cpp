#include "app/CommandLine.h"

#include <cstdio>

namespace duskmere::app {

int Run(int, char**) {
    std::puts("duskmere");
    return 0;
}

}  // namespace duskmere::app
