#include "files/backup_name.h"

#include <gtest/gtest.h>

namespace pralo {
namespace {

TEST(backup_name, cuts_the_base_name_and_keeps_drive_and_directory) {
    const std::string long_directory(100, 'd');
    struct example {
        std::string source;
        std::string backup;
    };
    for (const example& e : std::vector<example>{
             {"PROG", "PROG.old"},
             {"PROG.C", "PROG.old"},
             {"..\\PROG.C", "..\\PROG.old"},
             {"C:\\SRC\\PROG.PAS", "C:\\SRC\\PROG.old"},
             {"C:PROG.PAS", "C:PROG.old"},
             {"src/averylongname.c", "src/averylon.old"},
             {"a.b/prog", "a.b/prog.old"},
             {"dir/prog.tar.gz", "dir/prog.tar.old"},
             {long_directory + "/x.c", long_directory + "/x.old"},
         }) {
        EXPECT_EQ(backup_name(e.source), e.backup) << e.source;
    }
}

}  // namespace
}  // namespace pralo
