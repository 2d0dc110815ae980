#include <string>
#include <vector>

#include "driver/pralofmt.h"
#include "files/temporary_cleanup.h"

int main(int argc, char** argv) {
    pralo::remove_temporary_files_on_signals();
    return pralo::run_pralofmt(std::vector<std::string>(argv + 1, argv + argc));
}
