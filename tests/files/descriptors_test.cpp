#include "files/descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/temporary_folder.h"

namespace pralo {
namespace {

TEST(descriptor_sink, writes_every_byte_and_keeps_the_reason_of_a_full_device) {
    temporary_folder folder;
    std::string path = folder.file("out");
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(descriptor, 0);
    std::string bytes(200000, 'x');
    bytes[5] = '\0';
    descriptor_sink sink(descriptor);
    EXPECT_TRUE(sink.write(bytes));
    EXPECT_EQ(sink.error(), 0);
    EXPECT_EQ(::lseek(descriptor, 0, SEEK_END), static_cast<off_t>(bytes.size()));
    ::close(descriptor);

    // A private node of the device that is always full.
    if (!folder.make_full_device("full")) {
        GTEST_SKIP() << "cannot make a device node here";
    }
    int full = ::open(folder.file("full").c_str(), O_WRONLY);
    ASSERT_GE(full, 0);
    descriptor_sink full_sink(full);
    EXPECT_FALSE(full_sink.write("x"));
    EXPECT_EQ(full_sink.error(), ENOSPC);
    ::close(full);
}

}  // namespace
}  // namespace pralo
