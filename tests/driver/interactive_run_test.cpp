#include "driver/interactive_run.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "console/screen_setup.h"
#include "files/disk_files.h"
#include "files/file_sink.h"
#include "files/paths.h"
#include "program_fixture.h"
#include "support/fixed_clock.h"
#include "support/memory_files.h"

namespace pralo {
namespace {

const char* const c_template =
    "DELIMITERS:\n; { }\n\nCOMMENTS:\n/* */\n\nBLOCKS:\n{ 2 } 1\n\nKEYWORDS:\n{\n}\n";

// One run on a drawn screen, with its files in memory except for the source on disk, whose
// name and status the header block shows.
struct run_fixture {
    temporary_folder folder;
    screen_model screen;
    scripted_keyboard keys;
    fixed_clock clock{"Mon Dec 21 10:00:00 2026"};
    disk_files files;
    string_sink output;
    bool closed = false;
    run_request request;

    run_fixture() {
        field_texts fields;
        screen_setup(screen, video_config{}, {}, fields, folder.file("pralo.dat"));
    }

    run_end run(const std::string& source_text, const std::string& template_text) {
        request.source_name = folder.write("prog.c", source_text);
        request.template_name = "c.tpl";
        request.output_name = "out.c";
        string_source source_bytes(source_text);
        string_source template_bytes(template_text);
        text_reader source(source_bytes);
        text_reader template_reader(template_bytes);
        run_files run{source, template_reader, output, [this] { return closed = true; }};
        run_context context{screen, keys, {}, clock, files};
        return interactive_run(request, run, context);
    }

    std::string row(int number) const { return screen.row_text(number); }
};

TEST(interactive_run, frames_the_output_and_shows_the_progress_and_the_echo) {
    run_fixture f;
    EXPECT_EQ(f.run("int f() {\nreturn 1;\n}\n", c_template), run_end::normal);
    EXPECT_TRUE(f.closed);
    EXPECT_EQ(testing::mask_times(f.output.text),
              "/*\nFilename ............. : " + f.request.source_name +
                  "\nModification Time .... : <time> \nTemplate File ........ : c.tpl\n"
                  "Format Time .......... : <time>\n*/\n\n\nint f() {\n  return 1;\n}\n"
                  "/* Time required for formatting: <n> Seconds */\n");
    EXPECT_EQ(f.row(13).substr(2, 75),
              "Percent Completed:  100       Elapsed Time:     0 Seconds    <ESC> = Abort ");
    EXPECT_EQ(f.row(20).substr(2, 20), "Processing source co");
    // The last line is echoed at the final emission, with the number of the line before it.
    EXPECT_EQ(f.row(21).substr(2, 12), "   0 :      ");
    EXPECT_EQ(f.row(22).substr(2, 18), "   1 : int f() {  ");
    EXPECT_EQ(f.row(23).substr(2, 20), "   2 :   return 1;  ");
    EXPECT_EQ(f.row(24).substr(2, 10), "   2 : }  ");
}

TEST(interactive_run, escape_stops_after_the_first_line_other_keys_are_consumed) {
    run_fixture f;
    f.keys.type("x");
    f.keys.press(key::escape);
    EXPECT_EQ(f.run("a\nb\nc\nd\n", c_template), run_end::interrupted);
    EXPECT_EQ(f.keys.keys_left(), 0u);
    EXPECT_TRUE(f.closed);
    // The header block and the first, empty emission; "a" was still held when ESC came.
    EXPECT_TRUE(f.output.text.ends_with("*/\n\n\n")) << f.output.text;
}

TEST(interactive_run, a_template_error_shows_its_messages_and_writes_nothing) {
    run_fixture f;
    EXPECT_EQ(f.run("a\n", "DELIMITERS:\n;\n\nKEYWORDS:\nbegin xy\n"), run_end::template_failed);
    EXPECT_EQ(f.output.text, "");
    EXPECT_EQ(f.row(22).substr(2, 33), "Processing configuration data ...");
    EXPECT_EQ(f.row(23).substr(2, 27), "Invalid argument field: XY ");
    EXPECT_EQ(f.row(24).substr(2, 28), "Template file line number: 5");
    EXPECT_EQ(f.run("a\n", "DELIMITERS:\n;\n"), run_end::template_failed);
    EXPECT_EQ(f.row(24).substr(2, 28), "Comment delimiters not found");
}

// The checked source and its new file, as the interactive program makes them before a run.
struct in_place_fixture {
    in_place_source source;
    std::unique_ptr<pending_file> formatted;

    in_place_fixture(file_services& files, const std::string& name) {
        auto opened = open_in_place(files, name, backup_policy::keep);
        EXPECT_TRUE(std::holds_alternative<in_place_source>(opened));
        source = std::move(std::get<in_place_source>(opened));
        EXPECT_EQ(files.create_pending(directory_of(name), formatted), 0);
    }
};

TEST(interactive_run, a_failed_write_never_replaces_the_source_and_leaves_nothing) {
    run_fixture f;
    struct failing_sink : output_sink {
        bool write(std::string_view) override { return false; }
        int error() const override { return ENOSPC; }
    } full_disk;
    string_source source_bytes("a\nb\n");
    string_source template_bytes(c_template);
    text_reader source(source_bytes);
    text_reader template_reader(template_bytes);
    f.request.source_name = f.folder.write("prog.c", "a\nb\n");
    f.request.output_name = "out.c";
    in_place_fixture in_place(f.files, f.request.source_name);
    in_place_run replacement{in_place.source, *in_place.formatted};
    run_files files{source, template_reader, full_disk, [] { return true; }};
    run_context context{f.screen, f.keys, {}, f.clock, f.files, &replacement};
    EXPECT_EQ(interactive_run(f.request, files, context), run_end::failed);
    in_place.formatted.reset();
    EXPECT_EQ(f.folder.read("prog.c"), "a\nb\n");
    EXPECT_EQ(f.folder.names(), std::vector<std::string>{"prog.c"});
    EXPECT_EQ(f.row(23).substr(2, 54), "Can not write output file: out.c: No space left on dev");
    EXPECT_EQ(f.row(24).substr(2, 28), "The source file is unchanged");
}

TEST(interactive_run, the_formatted_text_takes_the_source_name_and_the_old_text_the_backup) {
    run_fixture g;
    string_source source_bytes("y\n");
    string_source template_bytes(c_template);
    text_reader source(source_bytes);
    text_reader template_reader(template_bytes);
    g.request.source_name = g.folder.write("prog.c", "y\n");
    g.request.output_name = temporary_name(g.request.source_name);
    in_place_fixture in_place(g.files, g.request.source_name);
    in_place_run replacement{in_place.source, *in_place.formatted};
    file_sink output(*in_place.formatted);
    run_files files{source, template_reader, output, [] { return true; }};
    run_context context{g.screen, g.keys, {}, g.clock, g.files, &replacement};
    EXPECT_EQ(interactive_run(g.request, files, context), run_end::normal);
    EXPECT_TRUE(g.folder.read("prog.c").starts_with("/*\nFilename ............. : "));
    EXPECT_NE(g.folder.read("prog.c").find("\ny\n"), std::string::npos);
    EXPECT_EQ(g.folder.read("prog.old"), "y\n");
    EXPECT_EQ(g.folder.names(), (std::vector<std::string>{"prog.c", "prog.old"}));
}

TEST(interactive_run, a_failed_replacement_keeps_the_source_and_says_where_the_new_text_is) {
    run_fixture h;
    memory_files files;
    files.add("prog.c", "y\n");
    string_source source_bytes("y\n");
    string_source template_bytes(c_template);
    text_reader source(source_bytes);
    text_reader template_reader(template_bytes);
    h.request.source_name = "prog.c";
    h.request.output_name = "\\pralo123456.tmp";
    in_place_fixture in_place(files, "prog.c");
    in_place_run replacement{in_place.source, *in_place.formatted};
    file_sink output(*in_place.formatted);
    run_files run{source, template_reader, output, [] { return true; }};
    run_context context{h.screen, h.keys, {}, h.clock, files, &replacement};
    files.fail(file_step::replace, EROFS);
    EXPECT_EQ(interactive_run(h.request, run, context), run_end::failed);
    EXPECT_EQ(files.content("prog.c"), "y\n");
    EXPECT_NE(files.content("\\pralo123456.tmp").value_or("").find("\ny\n"), std::string::npos);
    EXPECT_EQ(h.row(22).substr(2, 24), "Can not replace prog.c: ");
    EXPECT_EQ(h.row(23).substr(2, 59),
              "cannot put the new text in place: Read-only file system    ");
    EXPECT_EQ(h.row(24).substr(2, 40), "Formatted text kept in \\pralo123456.tmp ");
}

}  // namespace
}  // namespace pralo
