#include <string>
#include <vector>

#include "driver/pralofmt.h"

int main(int argc, char** argv) {
    return pralo::run_pralofmt(std::vector<std::string>(argv + 1, argv + argc));
}
